/*
 * Drives the Process page's Undo a batch and Reconcile. Each action returns at once while a run
 * holds the window, then lets its dialog gather the choice. The work itself goes through
 * WorkLocked, which wraps the step in the window lock and the working dialog. Only when that step
 * completes is the outcome read from the link's last record and shown in a completion box. Undo
 * lists remembered batches and builds previews inside the program-folder wrapper. Reconcile may
 * run twice, the second pass forced once the user confirms postings that have no recorded company
 * file.
 */
#include "app/ProcessActions.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>

#include "app/CompletionBox.h"
#include "app/ProcessPage.h"
#include "app/RunLock.h"
#include "app/TfrmAccLink.h"
#include "app/TfrmReconcile.h"
#include "app/TfrmUndoBatch.h"
#include "app/UndoReconcileText.h"
#include "engine/Link.h"

namespace tarvolaqb {
namespace {

// The working dialog while the step reads or changes the company file.
void Working(Link& link, const QString& title, const std::function<void()>& step) {
    // The scope guard hides the dialog whether the step returns or throws.
    link.Ui().ShowWorking(title);
    const auto hide = qScopeGuard([&link] { link.Ui().HideWorking(); });
    step();
}

}  // namespace

void ProcessActions::UndoBatch() {
    // Clicks that arrive during a run do nothing.
    if (window_.LockedForRun() || link_.RunInProgress()) return;
    QList<RememberedBatch> batches;
    bool listed = false;
    WithProgramFolder(window_, link_, QStringLiteral("Undo a batch"), [this, &batches, &listed] {
        batches = link_.RememberedBatches();
        listed = true;
    });
    // listed stays false when WithProgramFolder did not run the step; then no dialog opens.
    if (!listed) return;
    // A No to the confirmation keeps the dialog open for another choice.
    TfrmUndoBatch dialog(
        batches, [this](const QString& batchFile) { return Preview(batchFile); },
        [this](const UndoRecord& preview) { return UndoWouldChange(preview) && ConfirmUndo(preview); },
        &window_);
    // Any close other than Accepted leaves the company file untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    const UndoRecord preview = dialog.ChosenPreview();
    const QString batchFile = dialog.ChosenFile();

    const bool undone = WorkLocked(QStringLiteral("Undo a batch"),
                                   QStringLiteral("Undoing Batch No %1").arg(preview.batchNumber),
                                   [this, &preview, &batchFile] {
                                       // The confirmation named any postings whose company file was not
                                       // recorded: confirmed, they are taken as the current one's.
                                       UndoRequest request;
                                       request.batchNumber = preview.batchNumber;
                                       request.batchFile = batchFile;
                                       request.valid = true;
                                       request.force = true;
                                       link_.UndoBatch(request);
                                   });
    // The completion box appears only when the undo step ran to its end; its text and status come
    // from LastUndo.
    if (undone)
        ShowOutcome(link_.LastUndo().ExitStatus(), UndoCompletionText(link_.LastUndo()),
                    link_.LastUndoReportPath(), QStringLiteral("UndoCompletionBox"));
}

UndoRecord ProcessActions::Preview(const QString& batchFile) {
    UndoRecord preview;
    // The wait cursor covers the whole preview, and the guard restores it on every exit, including
    // a throw.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    WithProgramFolder(window_, link_, QStringLiteral("Undo a batch"), [this, &preview, &batchFile] {
        Working(link_, QStringLiteral("Reading %1 from Reckon").arg(batchFile),
                [this, &preview, &batchFile] { preview = link_.PreviewUndo(batchFile); });
    });
    // When the folder step did not run, this is a default-constructed UndoRecord.
    return preview;
}

bool ProcessActions::ConfirmUndo(const UndoRecord& preview) {
    return AskYesNo(UndoConfirmationText(preview), QStringLiteral("ConfirmUndoBox"));
}

bool ProcessActions::ConfirmNotRecorded(int postings, const QString& companyFile) {
    // A count of 1 reads "1 posting"; a count of 3 reads "3 postings".
    return AskYesNo(
        QStringLiteral("Company file not recorded for %1 in this range (posted before the link "
                       "remembered it). Were they posted to %2? Yes checks them against it too.")
            .arg(postings == 1 ? QStringLiteral("1 posting") : QStringLiteral("%1 postings").arg(postings),
                 companyFile),
        QStringLiteral("ConfirmNotRecordedBox"));
}

// A question whose default is No: Enter never changes the company file.
bool ProcessActions::AskYesNo(const QString& text, const QString& boxName) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
                    &window_);
    box.setObjectName(boxName);
    box.setTextFormat(Qt::PlainText);
    // The buttons are added one by one so the No button object can be made the default.
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.setDefaultButton(box.addButton(QMessageBox::No));
    box.exec();
    // Comparing against yes means Escape or closing the box counts as No.
    return box.clickedButton() == yes;
}

void ProcessActions::Reconcile() {
    if (window_.LockedForRun() || link_.RunInProgress()) return;
    QString unused;
    // The range the RECONCILE command takes when it is given none.
    const std::optional<ReconcileRange> initial =
        ReconcileRangeFromArguments({}, link_.Now().date(), QLocale(), unused);
    TfrmReconcile dialog(*initial, &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    ReconcileRange range = dialog.Range();

    bool reconciled = WorkLocked(QStringLiteral("Reconcile"), QStringLiteral("Reconciling with Reckon"),
                                 [this, &range] { link_.ReconcilePostings(range); });
    // Postings whose company file was not recorded are taken as this one's
    // only when the user says so.
    if (reconciled && link_.LastReconcile().companyNotRecorded > 0 &&
        ConfirmNotRecorded(link_.LastReconcile().companyNotRecorded, link_.LastReconcile().companyFile)) {
        // force makes the second pass take the unrecorded postings as this company file's.
        range.force = true;
        reconciled = WorkLocked(QStringLiteral("Reconcile"), QStringLiteral("Reconciling with Reckon"),
                                [this, &range] { link_.ReconcilePostings(range); });
    }
    if (reconciled)
        ShowOutcome(link_.LastReconcile().ExitStatus(), ReconcileCompletionText(link_.LastReconcile()),
                    link_.LastReconcileReportPath(), QStringLiteral("ReconcileCompletionBox"));
}

// done is set only after Working returns, so a step that throws or never starts leaves it false.
bool ProcessActions::WorkLocked(const QString& operation, const QString& title,
                                const std::function<void()>& step) {
    bool done = false;
    RunWithWindowLocked(window_, link_, operation, [this, &title, &step, &done] {
        Working(link_, title, step);
        done = true;
    });
    return done;
}

void ProcessActions::ShowOutcome(int exitStatus, const QString& text, const QString& reportPath,
                                 const QString& boxName) {
    // An exit status of 0 gives the Information icon; any other status gives Warning.
    ShowCompletionBox(window_,
                      {exitStatus == 0 ? QMessageBox::Information : QMessageBox::Warning, text, reportPath,
                       QStringLiteral("Open report"), boxName},
                      page_.openFile);
}

}  // namespace tarvolaqb

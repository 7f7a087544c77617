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

const QString kOpenReport = QStringLiteral("Open report");

// The working dialog while the step reads or changes the company file.
void Working(Link& link, const QString& title, const std::function<void()>& step) {
    link.Ui().ShowWorking(title);
    const auto hide = qScopeGuard([&link] { link.Ui().HideWorking(); });
    step();
}

}  // namespace

void ProcessActions::UndoBatch() {
    if (window_.LockedForRun() || link_.RunInProgress()) return;
    QList<RememberedBatch> batches;
    bool listed = false;
    window_.Guarded([this, &batches, &listed] {
        // A staging database that did not open is opened now, or reported.
        if (!link_.Store()) link_.ApplySettings();
        batches = link_.RememberedBatches();
        listed = true;
    });
    if (!listed) return;
    TfrmUndoBatch dialog(
        batches, [this](const QString& batch) { return Preview(batch); }, &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    const UndoRecord preview = dialog.ChosenPreview();
    if (!UndoWouldChange(preview) || !ConfirmUndo(preview)) return;

    bool undone = false;
    RunWithWindowLocked(window_, link_, [this, &preview, &undone] {
        Working(link_, QStringLiteral("Undoing Batch No %1").arg(preview.batchNumber), [this, &preview] {
            link_.UndoBatch({preview.batchNumber, false, true});
        });
        undone = true;
    });
    if (!undone) return;
    const UndoRecord& record = link_.LastUndo();
    ShowCompletionBox(window_,
                      {record.ExitStatus() == 0 ? QMessageBox::Information : QMessageBox::Warning,
                       UndoCompletionText(record), link_.LastUndoReportPath(), kOpenReport,
                       QStringLiteral("UndoCompletionBox")},
                      page_.openFile);
}

UndoRecord ProcessActions::Preview(const QString& batchNumber) {
    UndoRecord preview;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    Working(link_, QStringLiteral("Reading Batch No %1 from Reckon").arg(batchNumber),
            [this, &preview, &batchNumber] { preview = link_.PreviewUndo(batchNumber); });
    return preview;
}

bool ProcessActions::ConfirmUndo(const UndoRecord& preview) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), UndoConfirmationText(preview),
                    QMessageBox::NoButton, &window_);
    box.setObjectName(QStringLiteral("ConfirmUndoBox"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.setDefaultButton(box.addButton(QMessageBox::No));
    box.exec();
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
    const ReconcileRange range = dialog.Range();

    bool reconciled = false;
    RunWithWindowLocked(window_, link_, [this, &range, &reconciled] {
        if (!link_.Store()) link_.ApplySettings();
        Working(link_, QStringLiteral("Reconciling with Reckon"),
                [this, &range] { link_.ReconcilePostings(range); });
        reconciled = true;
    });
    if (!reconciled) return;
    const ReconcileRecord& record = link_.LastReconcile();
    ShowCompletionBox(window_,
                      {record.ExitStatus() == 0 ? QMessageBox::Information : QMessageBox::Warning,
                       ReconcileCompletionText(record), link_.LastReconcileReportPath(), kOpenReport,
                       QStringLiteral("ReconcileCompletionBox")},
                      page_.openFile);
}

}  // namespace tarvolaqb

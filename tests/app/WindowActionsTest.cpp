// "Undo a batch..." and "Reconcile..." on the Process page after the demo's
// real run, against the sandbox company through the window's own link.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "RunWindow.h"
#include "app/ButtonPanel.h"
#include "app/ProcessPage.h"
#include "app/TfrmReconcile.h"
#include "app/TfrmUndoBatch.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/CompanyPreferences.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

const QStringList kDemoBatches{"TVL_1001", "TVL_1002", "TVL_1003"};

// What the Undo a batch... dialog showed before it was answered.
struct UndoDialogSeen {
    QStringList batches;  // "batch|postings|undo status"
    QStringList preview;  // "key|what the undo does", sorted
    bool undoEnabled = false;
    bool openAfterUndo = false;
};

QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Presses "Undo a batch...", chooses the batch and presses Undo (or, without
// a batch, closes the dialog); whatever boxes follow are the answerer's.
UndoDialogSeen UndoFromWindow(CompanyWindow& w, const QString& batch) {
    UndoDialogSeen seen;
    OnNextModal([&seen, &batch](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmUndoBatch*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "not the undo dialog: " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        const QTableWidget* batches = dialog->BatchGrid();
        for (int row = 0; row < batches->rowCount(); ++row)
            seen.batches.append(
                QStringList{Cell(batches, row, 0), Cell(batches, row, 3), Cell(batches, row, 7)}.join('|'));
        if (batch.isEmpty() || !dialog->ChooseBatch(batch)) {
            dialog->reject();
            return;
        }
        const QTableWidget* preview = dialog->PreviewGrid();
        for (int row = 0; row < preview->rowCount(); ++row)
            seen.preview.append(Cell(preview, row, 1) + '|' + Cell(preview, row, 5));
        seen.preview.sort();
        seen.undoEnabled = dialog->UndoButton()->isEnabled();
        dialog->UndoButton()->click();
        // A No to the confirmation leaves the dialog open: it is closed here.
        seen.openAfterUndo = dialog->isVisible();
        if (seen.openAfterUndo) dialog->reject();
    });
    w.window.Process()->UndoBatchButton()->click();
    return seen;
}

// Presses "Reconcile...", gives the range and starts.
void ReconcileFromWindow(CompanyWindow& w, const ReconcileRange& range) {
    OnNextModal([&range](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmReconcile*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "not the reconcile dialog: " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        dialog->SetRange(range);
        dialog->StartButton()->click();
    });
    w.window.Process()->ReconcileButton()->click();
}

// Forgets the boxes answered so far.
void ClearBoxes(CompanyWindow& w) {
    w.boxes.texts.clear();
    w.boxes.icons.clear();
    w.boxes.buttons.clear();
}

void ExpectUnlocked(CompanyWindow& w) {
    EXPECT_FALSE(w.window.LockedForRun());
    EXPECT_TRUE(w.window.pcMaster()->tabBar()->isEnabled());
    EXPECT_TRUE(w.window.Process()->UndoBatchButton()->isEnabled());
    EXPECT_TRUE(w.window.Process()->ReconcileButton()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

// After the demo run: the list names each posted batch, the preview of 1001
// its bill and credit; declining the confirmation changes nothing; confirmed,
// exactly the batch's postings leave the company file, the completion box
// tells the record's outcome and offers the undo's report, and the page
// still offers the run's report.
TEST(WindowUndo, DeclinedChangesNothingConfirmedTakesTheBatchOut) {
    CompanyWindow w(kDemoBatches);
    w.window.Buttons()->btnProcess->click();
    ASSERT_EQ(w.folder.CountTransactions(QStringLiteral("Bill")), 1)
        << w.boxes.texts.join('\n').toStdString();
    ASSERT_EQ(w.folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    ASSERT_EQ(w.folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    const QString runReport = w.window.Process()->ReportPath();
    ASSERT_FALSE(runReport.isEmpty());
    QStringList opened;
    w.window.Process()->openFile = [&opened](const QString& path) { opened.append(path); };

    ClearBoxes(w);
    w.boxes.click = QStringLiteral("No");
    const UndoDialogSeen declined = UndoFromWindow(w, QStringLiteral("1001"));
    EXPECT_TRUE(declined.batches.contains(QStringLiteral("1001|2|")))
        << declined.batches.join('\n').toStdString();
    EXPECT_EQ(declined.batches.size(), 3);
    EXPECT_EQ(declined.preview, (QStringList{QStringLiteral("PI2001|Would be deleted"),
                                             QStringLiteral("PI2002C|Would be deleted")}));
    EXPECT_TRUE(declined.undoEnabled);
    EXPECT_TRUE(declined.openAfterUndo) << "No closes only the confirmation";
    ASSERT_EQ(w.boxes.texts.size(), 1) << w.boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(w.boxes.texts[0].startsWith(
        QStringLiteral("Undo Batch No 1001? 2 postings of the batch will be deleted from the company file.")))
        << w.boxes.texts[0].toStdString();
    EXPECT_EQ(w.boxes.icons[0], QMessageBox::Question);
    EXPECT_EQ(w.boxes.buttons[0], QStringLiteral("No|Yes"));
    EXPECT_EQ(w.folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(w.folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    EXPECT_TRUE(w.folder.HistoryFiles().contains(QStringLiteral("TVL_1001.dat")));
    EXPECT_TRUE(w.link.LastUndo().batchNumber.isEmpty()) << "no undo ran";
    ExpectUnlocked(w);

    ClearBoxes(w);
    w.boxes.click = QStringLiteral("Yes");
    UndoFromWindow(w, QStringLiteral("1001"));
    EXPECT_EQ(w.folder.CountTransactions(QStringLiteral("Bill")), 0);
    EXPECT_EQ(w.folder.CountTransactions(QStringLiteral("VendorCredit")), 0);
    EXPECT_EQ(w.folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    EXPECT_TRUE(w.folder.TrialBalanceNetsToZero());
    EXPECT_EQ(w.folder.HistoryFiles().filter(QStringLiteral("TVL_1001.dat.undone-")).size(), 1);
    const UndoRecord& record = w.link.LastUndo();
    EXPECT_FALSE(record.check);
    EXPECT_EQ(record.Count(UndoOutcome::Deleted), 2);
    EXPECT_EQ(record.ExitStatus(), 0);
    ASSERT_EQ(w.boxes.texts.size(), 2) << w.boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(w.boxes.texts[1].startsWith(
        QStringLiteral("Undo of Batch No: 1001 completed: 2 deleted, 0 left, 0 already gone")))
        << w.boxes.texts[1].toStdString();
    EXPECT_EQ(w.boxes.icons[1], QMessageBox::Information);
    EXPECT_EQ(w.boxes.buttons[1], QStringLiteral("OK|Open report"));
    const QString undoReport = w.link.LastUndoReportPath();
    EXPECT_TRUE(undoReport.endsWith(QStringLiteral("_undo.html"))) << undoReport.toStdString();
    EXPECT_TRUE(QFile::exists(undoReport));
    EXPECT_EQ(w.window.Process()->ReportPath(), runReport) << "the page keeps the run's report";
    EXPECT_EQ(w.link.LastRunReportPath(), runReport);
    ExpectUnlocked(w);

    // The list now says so, and nothing more of 1001 is offered.
    const UndoDialogSeen after = UndoFromWindow(w, QString());
    EXPECT_TRUE(after.batches.contains(QStringLiteral("1001|2|Undone")))
        << after.batches.join('\n').toStdString();
}

// Reconciled from the window after the run, the company file matches; once a
// bill is edited in Reckon, the box names it as a difference and offers the
// reconciliation's report.
TEST(WindowReconcile, MatchesAfterTheRunAndNamesABillEditedInReckon) {
    CompanyWindow w(kDemoBatches);
    w.window.Buttons()->btnProcess->click();
    QStringList opened;
    w.window.Process()->openFile = [&opened](const QString& path) { opened.append(path); };
    const ReconcileRange everything{QDate(2000, 1, 1), QDate(2099, 12, 31)};

    ClearBoxes(w);
    ReconcileFromWindow(w, everything);
    const ReconcileRecord& clean = w.link.LastReconcile();
    EXPECT_EQ(clean.ExitStatus(), 0) << clean.Summary().toStdString();
    EXPECT_EQ(clean.postings.size(), 9);
    ASSERT_EQ(w.boxes.texts.size(), 1) << w.boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(w.boxes.texts[0].startsWith(
        QStringLiteral("The company file holds what the link posted: everything matches.")))
        << w.boxes.texts[0].toStdString();
    EXPECT_EQ(w.boxes.icons[0], QMessageBox::Information);
    EXPECT_EQ(w.boxes.buttons[0], QStringLiteral("OK|Open report"));
    const QString cleanReport = w.link.LastReconcileReportPath();
    EXPECT_TRUE(cleanReport.endsWith(QStringLiteral("_reconcile.html"))) << cleanReport.toStdString();
    EXPECT_TRUE(QFile::exists(cleanReport));
    ExpectUnlocked(w);

    QString billId;
    for (const ReconciledPosting& posting : clean.postings)
        if (posting.txnKind == QLatin1String("Bill")) billId = posting.txnId;
    ASSERT_FALSE(billId.isEmpty());
    {
        sandbox::CompanyFile company(w.folder.CompanyFile());
        sandbox::TouchTransaction(company, billId);
    }

    ClearBoxes(w);
    w.boxes.click = QStringLiteral("Open report");
    ReconcileFromWindow(w, everything);
    const ReconcileRecord& differs = w.link.LastReconcile();
    EXPECT_EQ(differs.ExitStatus(), 3);
    EXPECT_EQ(differs.Count(ReconcileStatus::Edited), 1);
    ASSERT_EQ(w.boxes.texts.size(), 1) << w.boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(w.boxes.texts[0].startsWith(
        QStringLiteral("1 difference between what the link posted and the company file:\n"
                       "Purchase Invoices PI2001 (batch 1001): edited in Reckon")))
        << w.boxes.texts[0].toStdString();
    EXPECT_EQ(w.boxes.icons[0], QMessageBox::Warning);
    EXPECT_NE(w.link.LastReconcileReportPath(), cleanReport) << "no report is replaced";
    EXPECT_EQ(opened, QStringList{w.link.LastReconcileReportPath()});
    ExpectUnlocked(w);
}

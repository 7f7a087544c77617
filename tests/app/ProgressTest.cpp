#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>

#include "WindowFixture.h"
#include "app/InteractiveUserInterface.h"
#include "app/ProcessPage.h"
#include "app/TfrmWorking.h"
#include "engine/ModuleProgress.h"
#include "engine/PreflightStep.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

QString CellText(const QAbstractItemModel& model, int row, ProgressColumn column) {
    return model.index(row, static_cast<int>(column)).data().toString();
}

}  // namespace

// Two batches with three and two modules: five rows, the second batch's rows
// from index 3, each written as its module records errors and ends.
TEST(ProgressGrid, RowsOfTwoBatches) {
    WindowFixture f;
    InteractiveUserInterface face(*f.window);
    face.ClearProgress();
    face.AddBatchRows(QStringLiteral("1001"), {"Suppliers", "Purchase Invoices", "Sales Invoices"});
    face.AddBatchRows(QStringLiteral("1002"), {"Deposits", "Payments"});
    // Module 2 of the second batch meets the same error twice, then ends.
    face.SetProgressCell(4, ProgressColumn::ErrorCount, 1);
    face.PostingRecorded(4, {QStringLiteral("Account missing"), QStringLiteral("3140"), true});
    face.SetProgressCell(4, ProgressColumn::ErrorList, QStringLiteral("Account missing"));
    face.SetProgressCell(4, ProgressColumn::ErrorCount, 2);
    face.PostingRecorded(4, {QStringLiteral("Account missing"), QStringLiteral("3140"), true});
    face.SetProgressCell(4, ProgressColumn::RecordsProcessed, 6);
    face.SetProgressCell(4, ProgressColumn::Complete, true);
    face.SetProgressCell(0, ProgressColumn::RecordsProcessed, 3);
    face.SetProgressCell(0, ProgressColumn::Complete, true);

    const QTableView* grid = f.window->Process()->Grid();
    const QAbstractItemModel& model = *grid->model();
    ASSERT_EQ(model.rowCount(), 5);
    struct Row {
        int index;
        const char* module;
        const char* batch;
        const char* errorCount;
        const char* errorList;
        Qt::CheckState processed;
    };
    for (const Row& r : {Row{0, "Suppliers", "1001", "", "", Qt::Checked},
                         Row{2, "Sales Invoices", "1001", "", "", Qt::Unchecked},
                         // A rejection fails the batch: its module has no plain tick.
                         Row{3, "Deposits", "1002", "", "", Qt::Unchecked},
                         Row{4, "Payments", "1002", "2", "Account missing", Qt::PartiallyChecked}}) {
        EXPECT_EQ(CellText(model, r.index, ProgressColumn::TableName), QString::fromLatin1(r.module))
            << r.index;
        EXPECT_EQ(CellText(model, r.index, ProgressColumn::BatchNo), QString::fromLatin1(r.batch)) << r.index;
        EXPECT_EQ(CellText(model, r.index, ProgressColumn::ErrorCount), QString::fromLatin1(r.errorCount))
            << r.index;
        EXPECT_EQ(CellText(model, r.index, ProgressColumn::ErrorList), QString::fromLatin1(r.errorList))
            << r.index;
        EXPECT_EQ(model.index(r.index, static_cast<int>(ProgressColumn::Complete)).data(Qt::CheckStateRole),
                  QVariant(r.processed))
            << r.index;
    }
    // The Progress column is kept hidden; what each error was comes as a note, the same text once.
    EXPECT_TRUE(grid->isColumnHidden(static_cast<int>(ProgressColumn::Progress)));
    EXPECT_EQ(f.window->Progress().Notes(4).size(), 1);
    EXPECT_EQ(f.window->Progress().RejectedCount(4), 2);
    EXPECT_EQ(model.headerData(static_cast<int>(ProgressColumn::Complete), Qt::Horizontal).toString(),
              QStringLiteral("Processed"));

    face.ClearProgress();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ProgressGrid, ProcessPageStripAndProgressBar) {
    WindowFixture f;
    InteractiveUserInterface face(*f.window);
    const auto* label = f.window->findChild<QLabel*>(QStringLiteral("lblCount"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("There are [] files waiting to be processed"));
    face.ShowPendingCount(QStringLiteral("There is [1] file waiting to be processed"), true);
    EXPECT_EQ(label->text(), QStringLiteral("There is [1] file waiting to be processed"));
    EXPECT_TRUE(f.window->findChild<QWidget*>(QStringLiteral("btnProcess"))->isEnabled());
    face.SetProgressBar(40, 10);
    const auto* bar = f.window->findChild<QProgressBar*>(QStringLiteral("edtProgress"));
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_FALSE(f.window->findChild<QWidget*>(QStringLiteral("edtLastRun"))->isEnabled());
}

// One working dialog at most: a second step only changes its title.
TEST(WorkingDialog, ShowsTheStepAsItsTitle) {
    WindowFixture f;
    InteractiveUserInterface face(*f.window);
    const auto dialogs = [] {
        QList<TfrmWorking*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* working = qobject_cast<TfrmWorking*>(widget); working && working->isVisible())
                shown.append(working);
        return shown;
    };
    face.ShowWorking(QStringLiteral("Loading data from batch file..."));
    face.ShowWorking(QStringLiteral("Connecting to Reckon"));
    ASSERT_EQ(dialogs().size(), 1);
    TfrmWorking* dialog = dialogs().first();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Connecting to Reckon"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblWait"))->text(),
              QStringLiteral("Please Wait..."));
    // The step in the body too, where the title's width does not cut it off.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblStep"))->text(),
              QStringLiteral("Connecting to Reckon"));
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("pb"))->isVisible());
    EXPECT_FALSE(dialog->isModal());
    face.HideWorking();
    face.HideWorking();  // safe without a dialog
    EXPECT_TRUE(dialogs().isEmpty());
}

// Batch outcomes as the grid shows them, written by the engine's own steps:
// the pre-flight row left unticked until its batch is posted, a module with
// rejections only partly ticked, and every count's tip naming its unit
// (pre-flight problems, postings, rows).
TEST(ProgressGrid, EachModuleOutcomeAsCellsAndCounts) {
    struct Case {
        const char* name;
        int rejected;  // postings refused
        int existing;  // postings already in Reckon
        Qt::CheckState tick;
        const char* countTip;
    };
    for (const Case& c :
         {Case{"clean", 0, 0, Qt::Checked, ""},
          Case{"one rejected", 1, 0, Qt::PartiallyChecked, "1 posting rejected"},
          Case{"already there", 0, 2, Qt::Checked, "2 postings already in Reckon"},
          Case{"both", 2, 1, Qt::PartiallyChecked, "2 postings rejected, 1 posting already in Reckon"}}) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        InteractiveUserInterface face(*f.window);
        PreflightFinding finding;
        finding.what = QStringLiteral("Cost centre \"9990\": no Reckon account is mapped to it");
        finding.uses = {{QStringLiteral("FINANCIALINVENTORY"), 2, 50}};
        int rowBase = 0;
        ReportFindings(face, nullptr, QStringLiteral("1002"), {finding}, rowBase);
        face.AddBatchRows(QStringLiteral("1002"), {QStringLiteral("Inventory")});
        ModuleProgress progress(face, rowBase);
        progress.SetMaximum(3);
        for (int i = 0; i < 3; ++i) progress.CountRecord();
        for (int i = 0; i < c.rejected; ++i)
            progress.ShowError({QStringLiteral("refused %1").arg(i), {}, true});
        for (int i = 0; i < c.existing; ++i)
            progress.ShowError({QStringLiteral("Record exists in Reckon"), {}, false});
        progress.Finish();

        const ProgressGridModel& model = f.window->Progress();
        const auto tick = [&model](int row) {
            return model
                .data(model.index(row, static_cast<int>(ProgressColumn::Complete)), Qt::CheckStateRole)
                .value<Qt::CheckState>();
        };
        const auto tip = [&model](int row, ProgressColumn column) {
            return model.data(model.index(row, static_cast<int>(column)), Qt::ToolTipRole).toString();
        };
        EXPECT_EQ(tick(0), Qt::Unchecked) << "the batch's posting ticks it, not the check";
        EXPECT_EQ(tip(0, ProgressColumn::ErrorCount), QStringLiteral("1 pre-flight problem"));
        EXPECT_EQ(tick(1), c.tick);
        EXPECT_EQ(tip(1, ProgressColumn::ErrorCount), QString::fromLatin1(c.countTip));
        EXPECT_EQ(tip(1, ProgressColumn::RecordsProcessed), QStringLiteral("3 rows of the batch processed"));
    }
}

// The bar reaches its end only when the module has finished: the last
// record counted is still being worked on.
TEST(ProgressGrid, TheBarIsFullOnlyAtTheEnd) {
    WindowFixture f;
    InteractiveUserInterface face(*f.window);
    face.AddBatchRows(QStringLiteral("1"), {QStringLiteral("Inventory")});
    ModuleProgress progress(face, 0);
    progress.SetMaximum(4);
    const auto* bar = f.window->findChild<QProgressBar*>(QStringLiteral("edtProgress"));
    for (int i = 0; i < 4; ++i) progress.CountRecord();
    EXPECT_EQ(bar->value(), 3);
    progress.Finish();
    EXPECT_EQ(bar->value(), bar->maximum());
}

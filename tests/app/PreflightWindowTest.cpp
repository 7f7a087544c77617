#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "RunWindow.h"
#include "app/ButtonPanel.h"
#include "app/ProcessPage.h"
#include "app/ProgressGridModel.h"
#include "app/TfrmPreflight.h"
#include "settings/CodeMappings.h"
#include "settings/ui/CheckedTableModel.h"
#include "settings/ui/MappingGrid.h"
#include "settings/ui/MappingView.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

// The dialog before a batch with problems: each of its three answers, taken
// in a real run of the write-off batch and the clean batch after it.
TEST(PreflightDialog, EachAnswerDecidesTheBatch) {
    const struct {
        const char* button;
        QStringList pending;  // after the run
        MasterPage page;
    } cases[] = {
        {"btnPostAnyway", {}, MasterPage::Process},
        {"btnSkipBatch", {"TVL_1002.dat"}, MasterPage::Process},
        {"btnOpenMapping", {"TVL_1002.dat", "TVL_1003.dat"}, MasterPage::Mapping},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CompanyWindow w;
        w.boxes.answerPreflight = false;
        w.folder.AddDemoBatch(QStringLiteral("TVL_1002"));
        w.folder.AddDemoBatch(QStringLiteral("TVL_1003"));
        QStringList shown;
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmPreflight*>(modal);
            ASSERT_NE(dialog, nullptr);
            const QTableWidget* grid = dialog->Findings();
            for (int row = 0; row < grid->rowCount(); ++row)
                shown.append(grid->item(row, 0)->text() + QStringLiteral(" | ") + grid->item(row, 1)->text());
            dialog->findChild<QPushButton*>(QLatin1String(c.button))->click();
        });
        w.window.btnProcessClick();

        EXPECT_EQ(shown,
                  QStringList{QStringLiteral("Cost centre \"9990\": the account \"Stock Write-off\" does not "
                                             "exist in the company file | Inventory: 2 rows, 50.00")});
        EXPECT_EQ(w.folder.PendingFiles(), c.pending);
        EXPECT_EQ(w.window.ActivePage(), c.page);
        // The pre-flight row is ticked Processed only when its batch was posted.
        const ProgressGridModel& grid = w.window.Progress();
        EXPECT_EQ(grid.data(grid.index(0, static_cast<int>(ProgressColumn::Complete)), Qt::CheckStateRole)
                      .value<Qt::CheckState>(),
                  c.pending.isEmpty() ? Qt::Checked : Qt::Unchecked);
        if (c.page == MasterPage::Mapping) {
            // Open Mapping lands on the problem row: cost centre 9990 on the Accounts tab.
            MappingGrid* accounts = w.window.Mapping()->Grid(MappingPage::Accounts);
            EXPECT_EQ(w.window.Mapping()->InnerPage(), MappingPage::Accounts);
            EXPECT_EQ(accounts->model()->index(accounts->currentIndex().row(), 0).data().toString(),
                      QStringLiteral("9990"));
        }
        // A batch left in Pending gets no result file and posts nothing.
        EXPECT_EQ(w.folder.Result(QStringLiteral("TVL_1002.dat")).exists, c.pending.isEmpty());
    }
}

// The main window stays reachable while the dialog asks: its Close is heard
// at once, said on the Process page, and the window closes when the run ends.
TEST(PreflightDialog, ACloseAskedMeanwhileIsHeard) {
    CompanyWindow w;
    w.boxes.answerPreflight = false;
    w.folder.AddDemoBatch(QStringLiteral("TVL_1002"));
    QString said;
    OnNextModal([&](QWidget* modal) {
        QTest::mouseClick(w.window.Buttons()->btnClose, Qt::LeftButton);
        said = w.window.Process()->RunOutcome()->isVisible() ? w.window.Process()->RunOutcome()->text()
                                                             : QString();
        modal->findChild<QPushButton*>(QStringLiteral("btnSkipBatch"))->click();
    });
    w.window.btnProcessClick();
    EXPECT_EQ(said, QStringLiteral("The window will close when the run ends."));
    EXPECT_FALSE(w.window.isVisible()) << "closed once the run ended";
}

// Closing the dialog without an answer posts nothing of the batch.
TEST(PreflightDialog, ClosingItSkipsTheBatch) {
    CompanyWindow w;
    w.boxes.answerPreflight = false;
    w.folder.AddDemoBatch(QStringLiteral("TVL_1002"));
    OnNextModal([](QWidget* modal) { modal->close(); });
    w.window.btnProcessClick();
    EXPECT_EQ(w.folder.PendingFiles(), QStringList{QStringLiteral("TVL_1002.dat")});
    EXPECT_EQ(w.folder.CountTransactions(QStringLiteral("JournalEntry")), 0);
}

// "Check against Reckon" marks the mapping row whose account was removed
// from the company file, with the reason, and lists lookup codes that have
// no mapping at all; a row that is fine stays unmarked.
TEST(MappingCheck, MarksTheRowOfARemovedAccount) {
    CompanyWindow w;
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Mapping));
    const TextTable& accounts = w.link.Settings().Mappings().Accounts();
    int freightRow = -1;
    int salesRow = -1;
    for (int row = 0; row < accounts.RowCount(); ++row) {
        if (accounts.Value(row, 0) == QLatin1String("6100")) freightRow = row;
        if (accounts.Value(row, 0) == QLatin1String("4010")) salesRow = row;
    }
    ASSERT_GE(freightRow, 0);
    ASSERT_GE(salesRow, 0);
    MappingView& page = *w.window.Mapping();
    const auto* model = static_cast<CheckedTableModel*>(page.Grid(MappingPage::Accounts)->model());

    page.CheckButton()->click();
    // The demo's write-off account was never in the company file.
    EXPECT_EQ(model->RowProblem(freightRow), QString());
    w.folder.RemoveFromCompany(QStringLiteral("Account"), QStringLiteral("Freight Expense"));
    page.CheckButton()->click();

    const QModelIndex freight = model->index(freightRow, 0);
    EXPECT_EQ(model->RowProblem(freightRow),
              QStringLiteral("The account \"Freight Expense\" does not exist in the company file."));
    EXPECT_EQ(freight.data(Qt::ToolTipRole).toString(), model->RowProblem(freightRow));
    EXPECT_TRUE(freight.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model->index(salesRow, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(page.CheckSummary()->text().startsWith(QStringLiteral("2 mapping rows need attention")))
        << page.CheckSummary()->text().toStdString();
}

// The marker of rows that need attention shows on the tabs that have such
// rows only, the summary speaks of the tab in front, and both go from a tab
// once its marked rows are changed and saved.
TEST(MappingCheck, TheMarkerStaysOnlyOnTabsThatNeedAttention) {
    CompanyWindow w;
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Mapping));
    CodeMappings& mappings = w.link.Settings().Mappings();
    mappings.TaxCodes().Append();
    mappings.TaxCodes().SetEditValue(QStringLiteral("TarvolaCode"), QStringLiteral("ZZ"));
    mappings.TaxCodes().Post();
    w.folder.RemoveFromCompany(QStringLiteral("Account"), QStringLiteral("Freight Expense"));
    MappingView& page = *w.window.Mapping();
    page.CheckButton()->click();

    const auto summary = [&page] { return page.CheckSummary()->text(); };
    EXPECT_TRUE(page.TabNeedsAttention(MappingPage::Accounts));
    EXPECT_TRUE(page.TabNeedsAttention(MappingPage::TaxCodes));
    EXPECT_FALSE(page.TabNeedsAttention(MappingPage::Terms));
    EXPECT_TRUE(summary().startsWith(QStringLiteral("2 mapping rows need attention")))
        << summary().toStdString();
    page.ShowInnerPage(MappingPage::Terms);
    EXPECT_FALSE(summary().contains(QStringLiteral("rows need attention"))) << summary().toStdString();
    EXPECT_FALSE(summary().contains(QStringLiteral("row needs attention"))) << summary().toStdString();
    EXPECT_TRUE(summary().contains(QStringLiteral("The Accounts and Tax Codes tabs need attention as well")))
        << summary().toStdString();
    page.ShowInnerPage(MappingPage::TaxCodes);
    EXPECT_TRUE(summary().startsWith(QStringLiteral("1 mapping row needs attention")))
        << summary().toStdString();

    // Each marked account row gets an account the company file holds.
    page.ShowInnerPage(MappingPage::Accounts);
    TextTable& accounts = mappings.Accounts();
    const auto* model = static_cast<CheckedTableModel*>(page.Grid(MappingPage::Accounts)->model());
    QString held;
    for (int row = 0; row < accounts.RowCount(); ++row)
        if (accounts.Value(row, 0) == QLatin1String("4010")) held = accounts.Value(row, 1);
    ASSERT_FALSE(held.isEmpty());
    for (int row = 0; row < accounts.RowCount(); ++row) {
        if (model->RowProblem(row).isEmpty()) continue;
        accounts.SetCurrentRow(row);
        accounts.SetEditValue(QStringLiteral("QBCode"), held);
        EXPECT_TRUE(page.TabNeedsAttention(MappingPage::Accounts)) << "an edit not saved yet fixes nothing";
        w.window.RunRecordAction(RecordAction::Save);
        row = -1;  // the sorted table may have moved the rows
    }
    EXPECT_EQ(model->MarkedRowCount(), 0);
    EXPECT_FALSE(page.TabNeedsAttention(MappingPage::Accounts));
    EXPECT_TRUE(page.TabNeedsAttention(MappingPage::TaxCodes));
    EXPECT_TRUE(summary().startsWith(QStringLiteral("Every mapping row on this tab names a Reckon code")))
        << summary().toStdString();
    EXPECT_TRUE(summary().contains(QStringLiteral("The Tax Codes tab needs attention as well")))
        << summary().toStdString();
}

// A mapping row deleted while a pending batch still uses its code: "Check
// against Reckon" names the batch and the code on the tab that would map it.
TEST(MappingCheck, NamesPendingBatchesThatUseACodeNoRowMaps) {
    CompanyWindow w({QStringLiteral("TVL_1001")});
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Mapping));
    MappingView& page = *w.window.Mapping();
    page.CheckButton()->click();
    EXPECT_FALSE(page.CheckSummary()->text().contains(QStringLiteral("which no row maps")))
        << page.CheckSummary()->text().toStdString();

    TextTable& accounts = w.link.Settings().Mappings().Accounts();
    int freightRow = -1;
    for (int row = 0; row < accounts.RowCount(); ++row)
        if (accounts.Value(row, 0) == QLatin1String("6100")) freightRow = row;
    ASSERT_GE(freightRow, 0);
    accounts.SetCurrentRow(freightRow);
    accounts.Delete();
    page.CheckButton()->click();

    EXPECT_TRUE(page.CheckSummary()->text().contains(
        QStringLiteral("Pending Batch No 1001 (TVL_1001.dat) uses cost centre \"6100\", which no row maps")))
        << page.CheckSummary()->text().toStdString();
    EXPECT_TRUE(page.TabNeedsAttention(MappingPage::Accounts));
    EXPECT_EQ(w.link.Store(), nullptr) << "the check closes the staging database again";
}

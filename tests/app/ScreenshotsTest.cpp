#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QTest>

#include "WindowFixture.h"
#include "app/InteractiveUserInterface.h"
#include "app/ProcessPage.h"
#include "settings/CodeMappings.h"
#include "settings/ui/MappingView.h"
#include "settings/ui/PickLists.h"
#include "settings/ui/TfrmqryLookup.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

// Writes the pictures of docs/screenshots when TARVOLAQB_SCREENSHOTS names a
// folder (scripts/screenshots.sh); skipped otherwise.
TEST(Screenshots, EveryPageAndThePickList) {
    const QString folder = qEnvironmentVariable("TARVOLAQB_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TARVOLAQB_SCREENSHOTS not set";
    QDir().mkpath(folder);
    WindowFixture f(RunMode::FullDebug);
    f.CompleteSettings();
    f.link.Settings().Setup().Change([](SettingsValues& v) {
        v.InPath = QStringLiteral("/srv/tarvola/Pending/");
        v.OutPath = QStringLiteral("/srv/tarvola/Processed/");
        v.CompanyFile = QStringLiteral("/srv/reckon/Harbour Traders.qbs");
        v.LastRun = QDateTime(QDate(2021, 3, 3), QTime(7, 5));
        v.UseClass = true;
    });
    f.link.Settings().Setup().Post();
    f.Show();
    f.window->Process()->ShowLastRun(f.link.Settings().Values().LastRun);

    CodeMappings& mappings = f.link.Settings().Mappings();
    mappings.LoadMappingFiles();
    mappings.Accounts().AddRows({{"100", "Sales:Retail", "Income", "Retail"},
                                 {"200", "Cost of Goods Sold", "CostOfGoodsSold", "Retail"},
                                 {"300", "Accounts Payable", "AccountsPayable", ""},
                                 {"410", "Freight Inwards", "Expense", "Wholesale"}});
    mappings.TaxCodes().AddRows({{"GST", "GST", "GST on Sales"}, {"FRE", "FRE", "GST Free"}});
    mappings.Terms().AddRows({{"30D", "Net 30"}, {"EOM", "Due EOM"}});

    InteractiveUserInterface face(*f.window);
    face.ShowPendingCount(QStringLiteral("There are [2] files waiting to be processed"), true);
    face.AddBatchRows(QStringLiteral("1001"), {"Suppliers", "Purchase Invoices", "Sales Invoices"});
    face.AddBatchRows(QStringLiteral("1002"), {"Deposits", "Payments"});
    for (int row = 0; row < 5; ++row) {
        face.SetProgressCell(row, ProgressColumn::RecordsProcessed, row * 3 + 2);
        face.SetProgressCell(row, ProgressColumn::Complete, true);
    }
    face.SetProgressCell(2, ProgressColumn::ErrorCount, 1);
    face.SetProgressCell(2, ProgressColumn::ErrorList, QStringLiteral("Invalid reference to Account: Sales:Retail"));
    face.SetProgressBar(11, 11);

    const auto shoot = [&](MasterPage page, const char* name) {
        f.ShowPage(page);
        QApplication::processEvents();
        EXPECT_TRUE(f.window->grab().save(QDir(folder).filePath(QString::fromLatin1(name))));
    };
    shoot(MasterPage::Process, "process.png");
    shoot(MasterPage::Mapping, "mapping.png");
    shoot(MasterPage::Setup, "configuration-settings.png");
    f.window->ShowRequestXml(QStringLiteral("<?xml version=\"1.0\"?>\n<?qbxml version=\"6.1\"?>\n<QBXML>\n  "
                                            "<QBXMLMsgsRq onError=\"stopOnError\">\n    <AccountQueryRq "
                                            "requestID=\"1\"/>\n  </QBXMLMsgsRq>\n</QBXML>"),
                             false);
    shoot(MasterPage::Debug, "debug.png");

    TfrmqryLookup dialog(f.window.get());
    dialog.setWindowTitle(QStringLiteral("Select Cost Centre"));
    mappings.CostCentres().ReplaceRows({{"100", "Retail sales"}, {"200", "Retail cost of sales"},
                                        {"300", "Trade creditors"}, {"410", "Freight inwards"}});
    const LookupData data = LookupDataOf(mappings.CostCentres());
    dialog.SetData(data, QStringLiteral("T,T,"), QStringLiteral("Recid,Cost Centre,Description,"));
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(QDir(folder).filePath(QStringLiteral("pick-list.png"))));
    f.window->close();
}

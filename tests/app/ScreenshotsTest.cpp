#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "RunWindow.h"
#include "app/ButtonPanel.h"
#include "app/ProcessPage.h"
#include "app/TfrmReconcile.h"
#include "app/TfrmUndoBatch.h"
#include "settings/CodeMappings.h"
#include "settings/ui/PickLists.h"
#include "settings/ui/SetupPage.h"
#include "settings/ui/TfrmqryLookup.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

// Writes the pictures of docs/screenshots when TARVOLAQB_SCREENSHOTS names a
// folder (scripts/screenshots.sh); skipped otherwise. The pages are drawn at
// the window's default size after the demo's real run: three batches, the
// second of which has rejected rows; then the pick list and the Undo a batch
// and Reconcile dialogs.
TEST(Screenshots, EveryPageAfterTheDemoRun) {
    const QString folder = qEnvironmentVariable("TARVOLAQB_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TARVOLAQB_SCREENSHOTS not set";
    QDir().mkpath(folder);
    CompanyWindow w({QStringLiteral("TVL_1001"), QStringLiteral("TVL_1002"), QStringLiteral("TVL_1003")});
    ASSERT_EQ(w.window.size(), QSize(708, 500));
    w.window.Buttons()->btnProcess->click();
    ASSERT_EQ(w.folder.HistoryFiles().size(), 3) << w.boxes.texts.join('\n').toStdString();

    const auto shoot = [&](MasterPage page, const char* name) {
        w.window.pcMaster()->setCurrentIndex(static_cast<int>(page));
        QApplication::processEvents();
        EXPECT_TRUE(w.window.grab().save(QDir(folder).filePath(QString::fromLatin1(name))));
    };
    shoot(MasterPage::Process, "process.png");
    shoot(MasterPage::Mapping, "mapping.png");
    // The demo's folders live in a temporary folder: show them as an installation would.
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Setup));
    w.link.Settings().Setup().Change([](SettingsValues& v) {
        v.InPath = QStringLiteral("/srv/tarvola/Pending/");
        v.OutPath = QStringLiteral("/srv/tarvola/Processed/");
        v.CompanyFile = QStringLiteral("/srv/reckon/DemoCompany.qbs");
    });
    w.window.Setup()->Refresh();
    shoot(MasterPage::Setup, "configuration-settings.png");
    w.link.Settings().Setup().Cancel();
    shoot(MasterPage::Debug, "debug.png");

    TfrmqryLookup dialog(&w.window);
    dialog.setWindowTitle(QStringLiteral("Select Cost Centre"));
    CodeMappings& mappings = w.link.Settings().Mappings();
    if (mappings.CostCentres().RowCount() == 0) {
        // No lookup file came with the demo batches: list the mapped cost centres.
        QList<QStringList> rows;
        for (int row = 0; row < mappings.Accounts().RowCount(); ++row)
            rows.append({mappings.Accounts().Value(row, 0), mappings.Accounts().Value(row, 1)});
        mappings.CostCentres().ReplaceRows(rows);
    }
    const LookupData data = LookupDataOf(mappings.CostCentres());
    dialog.SetData(data, QStringLiteral("T,T,"), QStringLiteral("Recid,Cost Centre,Description,"));
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(QDir(folder).filePath(QStringLiteral("pick-list.png"))));
    dialog.close();

    // Undo a batch... with batch 1001 chosen: its preview read from the company
    // file, the staging database open as the window's operation opens it.
    ASSERT_TRUE(
        w.link.ProgramFolderLock().TryTake(QStringLiteral("the window (Undo a batch)"), w.link.Now()));
    w.link.OpenDatabase();
    TfrmUndoBatch undo(
        w.link.RememberedBatches(), [&w](const QString& batch) { return w.link.PreviewUndo(batch); }, {},
        &w.window);
    undo.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&undo));
    EXPECT_TRUE(undo.ChooseBatch(QStringLiteral("1001")));
    QApplication::processEvents();
    EXPECT_TRUE(undo.grab().save(QDir(folder).filePath(QStringLiteral("undo-batch.png"))));
    undo.close();
    w.link.CloseDatabase();
    w.link.ProgramFolderLock().Release();

    TfrmReconcile reconcile({QDate(2026, 11, 1), QDate(2026, 12, 31)}, &w.window);
    reconcile.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&reconcile));
    EXPECT_TRUE(reconcile.grab().save(QDir(folder).filePath(QStringLiteral("reconcile.png"))));
}

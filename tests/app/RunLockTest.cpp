#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "FileBytes.h"
#include "RunWindow.h"
#include "app/ButtonPanel.h"
#include "app/ProcessPage.h"
#include "settings/CodeMappings.h"
#include "settings/ui/SetupPage.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

// Tries, at every turn of the event loop the run allows, what a user could
// click to change the link's state: a settings switch, the Mapping tab, the
// record buttons and the Del shortcut.
struct Meddler {
    explicit Meddler(CompanyWindow& w) : w_(w) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { Meddle(); });
        timer.start();
    }

    void Meddle() {
        if (!w_.link.RunInProgress()) return;
        ++attempts;
        TfrmAccLink& window = w_.window;
        auto* useClass = window.findChild<QCheckBox*>(QStringLiteral("chbxUseClass"));
        QTest::mouseClick(useClass, Qt::LeftButton);
        useClass->click();
        QTabBar* tabs = window.pcMaster()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(static_cast<int>(MasterPage::Mapping)).center());
        window.Buttons()->btnDBDelete->click();
        window.Buttons()->btnJournalsLoad->click();
        QTest::keyClick(&window, Qt::Key_Delete);
        window.RunRecordAction(RecordAction::Delete);
        if (window.ActivePage() != MasterPage::Process) ++pageChanges;
        if (w_.link.Settings().Values().UseClass) ++settingsChanges;
        if (w_.link.Settings().Mappings().Accounts().RowCount() != accountRows) ++mappingChanges;
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            ++waitCursor;
        if (window.Process()->UndoBatchButton()->isEnabled() ||
            window.Process()->ReconcileButton()->isEnabled())
            ++batchActionsOffered;
    }

    CompanyWindow& w_;
    QTimer timer;
    int accountRows = 0;
    int attempts = 0;
    int pageChanges = 0;
    int settingsChanges = 0;
    int mappingChanges = 0;
    int waitCursor = 0;
    int batchActionsOffered = 0;  // Undo a batch... or Reconcile... enabled
};

void ExpectUnlocked(TfrmAccLink& window) {
    EXPECT_TRUE(window.pcMaster()->tabBar()->isEnabled());
    EXPECT_TRUE(window.Setup()->isEnabled());
    EXPECT_TRUE(window.Buttons()->pnlDBButtons->isEnabled());
    EXPECT_TRUE(window.Buttons()->btnJournalsLoad->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
    EXPECT_TRUE(window.Process()->UndoBatchButton()->isEnabled());
}

}  // namespace

// A run slowed by the sandbox's latency: whatever is clicked while it works,
// it completes, and nothing changes until it has ended.
TEST(RunLock, NothingChangesStateWhileARunWorks) {
    CompanyWindow w({QStringLiteral("TVL_1001"), QStringLiteral("TVL_1002")}, 15);
    ASSERT_TRUE(w.window.Buttons()->btnProcess->isEnabled()) << w.boxes.texts.join('\n').toStdString();
    const QByteArray accounts = FileBytes(w.folder.Folder() + QStringLiteral("accmap.cfg"));
    w.window.pickBatchFile = [](const QString&) { return QString(); };
    Meddler meddler(w);
    meddler.accountRows = w.link.Settings().Mappings().Accounts().RowCount();
    ASSERT_GT(meddler.accountRows, 0);

    w.window.Buttons()->btnProcess->click();
    meddler.timer.stop();

    EXPECT_GT(meddler.attempts, 0) << "the run let the event loop turn";
    EXPECT_EQ(meddler.pageChanges, 0);
    EXPECT_EQ(meddler.settingsChanges, 0);
    EXPECT_EQ(meddler.mappingChanges, 0);
    EXPECT_GT(meddler.waitCursor, 0) << "the wait cursor shows while the run works";
    EXPECT_EQ(meddler.batchActionsOffered, 0);
    EXPECT_FALSE(w.boxes.texts.contains(QStringLiteral("Are you sure you wish to delete this Record?")));
    EXPECT_EQ(FileBytes(w.folder.Folder() + QStringLiteral("accmap.cfg")), accounts);
    EXPECT_EQ(w.folder.HistoryFiles(), (QStringList{"TVL_1001.dat", "TVL_1002.dat"}));
    EXPECT_TRUE(QFile::exists(w.folder.Processed() + QStringLiteral("TVL_1002.dat")));
    ExpectUnlocked(w.window);

    // Once the run has ended the switch posts again.
    w.window.findChild<QCheckBox*>(QStringLiteral("chbxUseClass"))->click();
    EXPECT_TRUE(w.link.Settings().Values().UseClass);
}

// A run ended by an error (a result file put back into Pending) unlocks the
// window just the same.
TEST(RunLock, ARunEndedByAnErrorUnlocksTheWindow) {
    e2e::LinkFolder first;
    first.AddDemoBatch(QStringLiteral("TVL_1002"));
    // The write-off batch fails (exit 3); its result file is what this test needs.
    ASSERT_EQ(first.RunBackground().exitCode, 3);
    CompanyWindow w;
    ASSERT_TRUE(QFile::copy(first.Processed() + QStringLiteral("TVL_1002.dat"),
                            w.folder.Pending() + QStringLiteral("TVL_2002.dat")));
    w.link.Settings().ShowPendingCount();
    ASSERT_TRUE(w.window.Buttons()->btnProcess->isEnabled());

    w.window.Buttons()->btnProcess->click();

    ASSERT_FALSE(w.boxes.texts.isEmpty());
    EXPECT_TRUE(w.boxes.texts.last().startsWith(QStringLiteral("Can't load cache from Stream.")))
        << w.boxes.texts.join('\n').toStdString();
    ExpectUnlocked(w.window);
    EXPECT_TRUE(w.window.Buttons()->btnProcess->isEnabled()) << "the batch is still pending";
}

// Close clicked while a run works is acknowledged at once on the Process
// page, and the window closes when the run has ended, not before.
TEST(RunLock, ACloseDuringARunIsAcknowledgedAtOnce) {
    CompanyWindow w({QStringLiteral("TVL_1001")}, 15);
    QString said;
    bool closedDuringRun = false;
    QTimer clicker;
    clicker.setInterval(5);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (!w.link.RunInProgress()) return;
        if (said.isEmpty()) {
            QTest::mouseClick(w.window.Buttons()->btnClose, Qt::LeftButton);
            said = w.window.Process()->RunOutcome()->text();
        } else if (!w.window.isVisible()) {
            closedDuringRun = true;
        }
    });
    clicker.start();
    w.window.Buttons()->btnProcess->click();
    clicker.stop();
    EXPECT_EQ(said, QStringLiteral("The window will close when the run ends."));
    EXPECT_FALSE(closedDuringRun);
    EXPECT_FALSE(w.window.isVisible());
    EXPECT_EQ(w.folder.HistoryFiles(), QStringList{QStringLiteral("TVL_1001.dat")});
}

/*
 * Tests the update dialog and the update-check button. The dialog reads the stored day count into
 * a spin box that cannot go below zero. Every way of closing it stores the days and schedules the
 * next check from them. Only the website button asks a recording shell to open the download
 * address. WebUpdates is driven against a local HTTP server: the button starts a check without
 * blocking and shows a progress dialog. It then either offers the found update in the dialog or
 * warns that the site could not be reached.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "LocalHttpServer.h"
#include "UpdatesFixtures.h"
#include "core/RecordingUserInterface.h"
#include "updates/Launcher.h"
#include "updates/ui/TfrmUpdates.h"
#include "updates/ui/WebUpdates.h"

using namespace tarvolaqb;

namespace {

const QString kAddress = QStringLiteral("https://www.harrowfield.co.nz/Update/Tarvola/setup.exe");

// Records each open as "file|parameters", so one string compares both.
class RecordingShell : public ShellLauncher {
public:
    int Open(const QString& file, const QString& parameters) override {
        opened.append(file + QLatin1Char('|') + parameters);
        return result;
    }
    QStringList opened;
    int result = ShellResult::kOpened;
};

// EnsureApplication runs in the constructor body, after the three members are built but before any
// dialog is made from them.
struct DialogFixture {
    DialogFixture() { EnsureApplication(); }
    TestRegistry registry;
    RecordingShell shell;
    RecordingUserInterface ui;
};

}  // namespace

TEST(TfrmUpdates, ShowsTheStoredDaysAndKeepsThemAtLeastZero) {
    DialogFixture f;
    TfrmUpdates fresh(f.registry.schedule, f.shell, f.ui, kAddress);
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Update Available"));
    // With no stored value, the dialog shows 14 days.
    EXPECT_EQ(fresh.sedtDays()->value(), 14);
    EXPECT_TRUE(fresh.btnOK()->isDefault());

    for (const char* stored : {"30", "-4"}) {
        f.registry.store->setValue("UpdateDays", QString::fromLatin1(stored));
        TfrmUpdates dialog(f.registry.schedule, f.shell, f.ui, kAddress);
        // A stored -4 is shown as 0, the same floor the spin box keeps when it is set to -1 below.
        EXPECT_EQ(dialog.sedtDays()->value(), std::max(0, QByteArray(stored).toInt())) << stored;
        dialog.sedtDays()->setValue(-1);
        EXPECT_EQ(dialog.sedtDays()->value(), 0) << stored;
        dialog.sedtDays()->setValue(0);
        EXPECT_EQ(dialog.sedtDays()->value(), 0);
    }
}

TEST(TfrmUpdates, EveryWayOfClosingStoresTheDaysAndReschedules) {
    struct Case {
        const char* name;
        std::function<void(TfrmUpdates&)> close;
        bool opensTheSite;
    };
    const Case cases[] = {
        {"Get update from website", [](TfrmUpdates& d) { d.btnOK()->click(); }, true},
        {"Close", [](TfrmUpdates& d) { d.btnCancel()->click(); }, false},
        {"Escape", [](TfrmUpdates& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"close box", [](TfrmUpdates& d) { d.close(); }, false},
    };
    for (const Case& c : cases) {
        DialogFixture f;
        f.registry.store->setValue("UpdateDays", QStringLiteral("14"));
        f.registry.store->setValue("CheckForUpdateOn", QStringLiteral("1/1/21"));
        TfrmUpdates dialog(f.registry.schedule, f.shell, f.ui, kAddress);
        dialog.sedtDays()->setValue(3);
        // exec() blocks in its own event loop, so the close is queued to run inside that loop.
        QTimer::singleShot(0, &dialog, [&] { c.close(dialog); });
        dialog.exec();

        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(f.registry.Value("UpdateDays"), QStringLiteral("3")) << c.name;
        // The expectations imply the schedule's today is 3/3/21. So 3 days gives 3/6/21, 0 days
        // gives 3/3/21, and the default 14 gives 3/17/21 in later tests.
        EXPECT_EQ(f.registry.Value("CheckForUpdateOn"), QStringLiteral("3/6/21")) << c.name;
        // Only the website button opens the address, and it passes empty parameters.
        EXPECT_EQ(f.shell.opened, c.opensTheSite ? QStringList{kAddress + QLatin1Char('|')} : QStringList())
            << c.name;
    }
}

TEST(TfrmUpdates, ZeroDaysMakesTheNextStartCheckAgain) {
    DialogFixture f;
    TfrmUpdates dialog(f.registry.schedule, f.shell, f.ui, kAddress);
    dialog.sedtDays()->setValue(0);
    QTimer::singleShot(0, &dialog, [&] { dialog.btnCancel()->click(); });
    dialog.exec();
    EXPECT_EQ(f.registry.Value("CheckForUpdateOn"), QStringLiteral("3/3/21"));
    // Zero days schedules the check for the same day, so the next check is due at once.
    EXPECT_TRUE(f.registry.schedule.NextUpdateDue());
}

TEST(TfrmUpdates, ALaunchFailureIsShownAndTheDialogStillCloses) {
    DialogFixture f;
    f.shell.result = ShellResult::kNoAssociation;
    TfrmUpdates dialog(f.registry.schedule, f.shell, f.ui, kAddress);
    QTimer::singleShot(0, &dialog, [&] { dialog.btnOK()->click(); });
    dialog.exec();
    EXPECT_EQ(
        f.ui.MessageTexts(),
        QStringList{QStringLiteral("There is no application associated with the given filename extension.")});
    // Even after the launch fails, the next check is rescheduled with the unchanged 14 days.
    EXPECT_EQ(f.registry.Value("CheckForUpdateOn"), QStringLiteral("3/17/21"));
}

TEST(WebUpdates, TheButtonOffersAFoundUpdateInTheDialog) {
    EnsureApplication();
    // The page offers a version newer than the program's 2021.1.0.9, with a download path relative
    // to the site.
    LocalHttpServer server(200, "CURRENT_VERSION=2030.1.0.0,/Update/Tarvola/setup.exe\r\n");
    QTemporaryDir programFolder;
    WriteProgramFile(programFolder.path(), ProgramBytes("2021.1.0.9"));
    RecordingUserInterface ui;
    UpdateCheckSetup setup;
    setup.siteRoot = server.Root();
    setup.programFolder = programFolder.path();
    setup.connected = [] { return true; };
    TestRegistry registry;
    WebUpdates updates(ui, setup, nullptr, registry.store);

    EXPECT_EQ(updates.tmrUpdate()->objectName(), QStringLiteral("tmrUpdate"));
    // The update timer is a one-second single shot that construction does not start.
    EXPECT_EQ(updates.tmrUpdate()->interval(), 1000);
    EXPECT_TRUE(updates.tmrUpdate()->isSingleShot());
    EXPECT_FALSE(updates.tmrUpdate()->isActive());

    // The page is fetched first; the dialog shows once it has come.
    QString shownAddress;
    QTimer watcher;
    watcher.setInterval(10);
    // A modal dialog would block the test, so a 10 ms timer polls for it from inside its loop,
    // reads the address and cancels it.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TfrmUpdates*>(QApplication::activeModalWidget())) {
            watcher.stop();
            shownAddress = dialog->DownloadAddress();
            dialog->btnCancel()->click();
        }
    });
    watcher.start();
    updates.btnUpdatesClick();
    // btnUpdatesClick returns while the page is still being fetched, so the checking state and
    // progress dialog are read right away.
    ASSERT_TRUE(updates.Checking()) << "the button returns at once";
    ASSERT_NE(updates.CheckingDialog(), nullptr);
    EXPECT_TRUE(updates.CheckingDialog()->isVisible());
    EXPECT_EQ(updates.CheckingDialog()->labelText(), QStringLiteral("Checking for updates..."));
    QTRY_VERIFY_WITH_TIMEOUT(!updates.Checking(), 10000);
    // The relative path from the page is joined to the site root the checker was given.
    EXPECT_EQ(shownAddress, server.Root() + QStringLiteral("/Update/Tarvola/setup.exe"));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(registry.store->contains("CheckForUpdateOn"))
        << "closing the dialog schedules the next check";
}

// A site that cannot be reached is said to be unreachable, not to have no
// updates; cancelling the check says nothing. The window is never blocked.
TEST(WebUpdates, AnUnreachableSiteIsSaidToBeUnreachable) {
    EnsureApplication();
    struct Case {
        const char* name;
        QString root;
        bool cancel;
        const char* reason;  // in the message; empty: no message
    };
    // One silent server serves both the timeout case and the cancel case.
    LocalHttpServer silent(200, "", LocalHttpServer::Mode::NeverAnswer);
    for (const Case& c : {Case{"nothing listens", LocalHttpServer::ClosedRoot(), false, "refused"},
                          Case{"no answer in time", silent.Root(), false, "no answer within 0.3 seconds"},
                          Case{"cancelled", silent.Root(), true, ""}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir programFolder;
        WriteProgramFile(programFolder.path(), ProgramBytes("2021.1.0.9"));
        RecordingUserInterface ui;
        UpdateCheckSetup setup;
        setup.siteRoot = c.root;
        setup.programFolder = programFolder.path();
        setup.connected = [] { return true; };
        // A 300 ms timeout keeps the no-answer case quick, and its message reports it as 0.3
        // seconds.
        setup.timeoutMs = 300;
        TestRegistry registry;
        WebUpdates updates(ui, setup, nullptr, registry.store);
        updates.btnUpdatesClick();
        ASSERT_TRUE(updates.Checking());
        // Clicks the first push button found in the progress dialog, which cancels the check.
        if (c.cancel) updates.CheckingDialog()->findChild<QPushButton*>()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!updates.Checking(), 5000);
        if (QString::fromLatin1(c.reason).isEmpty()) {
            EXPECT_TRUE(ui.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("The update site could not be reached")));
        EXPECT_TRUE(ui.messages[0].text.contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive))
            << ui.messages[0].text.toStdString();
    }
}

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "RunWindow.h"
#include "app/ButtonPanel.h"
#include "app/ProcessPage.h"
#include "engine/FolderLock.h"

// The window beside another link at work in its program folder: a real
// second process holds the folder (SECRETS, which takes it first and then
// reads its standard input until the pipe closes).
using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

struct OtherLink {
    explicit OtherLink(const e2e::LinkFolder& folder) {
        const QString program = folder.Folder() + QStringLiteral("tarvolaqb");
        if (!QFile::exists(program)) QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), program);
        process.setWorkingDirectory(folder.Folder());
        process.start(program, {QStringLiteral("SECRETS")});
        process.waitForStarted(30000);
        const QDeadlineTimer deadline(60000);
        while (!FolderLock::OtherHolder(folder.Folder()) && !deadline.hasExpired()) QTest::qWait(20);
    }
    void End() {
        process.closeWriteChannel();
        process.waitForFinished(60000);
    }
    ~OtherLink() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

bool WaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) QTest::qWait(50);
    return condition();
}

}  // namespace

// While the other link works the Process page names it and the operations
// wait, their tool tip saying why; pressed at that moment, Process names the
// holder in a box and starts nothing. When it has finished the page is as
// before and Process posts the pending batch.
TEST(FolderBusyWindow, TheOperationsWaitWhileAnotherLinkWorks) {
    CompanyWindow w({QStringLiteral("TVL_1003")}, 0, RunMode::Interactive);
    ProcessPage& page = *w.window.Process();
    QPushButton* process = w.window.Buttons()->btnProcess;
    ASSERT_TRUE(process->isEnabled());
    ASSERT_FALSE(page.FolderBusy()->isVisible());

    OtherLink other(w.folder);
    ASSERT_TRUE(FolderLock::OtherHolder(w.folder.Folder()).has_value());
    ASSERT_TRUE(WaitFor([&page] { return page.FolderBusy()->isVisible(); }));
    const QString busy = page.FolderBusy()->text();
    EXPECT_TRUE(
        busy.startsWith(QStringLiteral("Another TarvolaQB link is working in this program folder: SECRETS, "
                                       "process ")))
        << busy.toStdString();
    for (QPushButton* button : {process, page.UndoBatchButton(), page.ReconcileButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(button->toolTip(), busy) << button->objectName().toStdString();
    }

    // Pressed all the same (the click that came before the page knew).
    w.window.btnProcessClick();
    ASSERT_EQ(w.boxes.texts.size(), 1);
    EXPECT_TRUE(w.boxes.texts.first().startsWith(
        QStringLiteral("Another TarvolaQB link is working in this program folder: SECRETS, ")))
        << w.boxes.texts.first().toStdString();
    EXPECT_EQ(w.folder.CountTransactions(QStringLiteral("JournalEntry")), 0);

    other.End();
    ASSERT_TRUE(WaitFor([&page] { return !page.FolderBusy()->isVisible(); }));
    for (QPushButton* button : {process, page.UndoBatchButton(), page.ReconcileButton()}) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_TRUE(button->toolTip().isEmpty());
    }
    w.boxes.texts.clear();
    w.window.btnProcessClick();
    EXPECT_GT(w.folder.CountTransactions(QStringLiteral("JournalEntry")), 0)
        << w.boxes.texts.join('\n').toStdString();
    EXPECT_EQ(w.folder.PendingFiles(), QStringList());
}

// The window started while another link works opens as usual, in that state,
// and opens no database; once the folder is free its operations work.
TEST(FolderBusyWindow, StartedWhileAnotherLinkWorksItOpensInThatState) {
    test::App();
    e2e::LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1003"));
    OtherLink other(folder);
    ASSERT_TRUE(FolderLock::OtherHolder(folder.Folder()).has_value());

    MessageBoxAnswerer boxes;
    Link link(folder.Folder(), RunMode::Interactive);
    TfrmAccLink window(link);
    InteractiveUserInterface face(window);
    link.SetSessionPause([](int) {});
    link.SetUserInterface(&face);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (window.Updates()) window.Updates()->tmrUpdate()->stop();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(link.Store(), nullptr);
    EXPECT_TRUE(window.Process()->FolderBusy()->isVisible());
    EXPECT_FALSE(window.Buttons()->btnProcess->isEnabled());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();

    other.End();
    ASSERT_TRUE(WaitFor([&window] { return window.Buttons()->btnProcess->isEnabled(); }));
    window.btnProcessClick();
    EXPECT_EQ(folder.PendingFiles(), QStringList()) << boxes.texts.join('\n').toStdString();
    EXPECT_EQ(link.Store(), nullptr) << "the database is closed again after the run";
    window.close();
}

/*
 * Exercises UpdateChecker end to end against a LocalHttpServer on the loopback. Each test builds a
 * CheckFixture: a program folder whose program file carries version 2021.1.0.9, a TestRegistry
 * schedule and a RecordingUserInterface. It then calls CheckForUpdate or tmrUpdateTimer and
 * inspects the result, the recorded messages, the requests the server received and the stored
 * CheckForUpdateOn value. A manual check (argument true) reports to the user and leaves the
 * schedule alone. An automatic check (false) stays silent and, once it has tried, reschedules.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "LocalHttpServer.h"
#include "UpdatesFixtures.h"
#include "core/RecordingUserInterface.h"
#include "updates/FileVersion.h"
#include "updates/UpdateChecker.h"

using namespace tarvolaqb;

namespace {

// The one message expected when the page was fetched but offered nothing for the running version.
const QString kNoUpdates = QStringLiteral("No updates were found for this version");

// A program folder running 2021.1.0.9, a fresh registry and a recording face.
struct CheckFixture {
    // The default time-out of 2000 ms is long enough for a loopback answer. The table test
    // overrides it to shorten the wait on a server that never answers.
    explicit CheckFixture(const QString& siteRoot, int timeoutMs = 2000) {
        EnsureApplication();
        // The program file is written before the checker is made, so the running version it
        // reports is 2021.1.0.9.
        WriteProgramFile(programFolder.path(), ProgramBytes("2021.1.0.9"));
        UpdateCheckSetup setup;
        setup.siteRoot = siteRoot;
        setup.programFolder = programFolder.path();
        setup.timeoutMs = timeoutMs;
        // The lambda captures this and reads the member on each call, so setting fixture.connected
        // after construction still takes effect.
        setup.connected = [this] { return connected; };
        checker = std::make_unique<UpdateChecker>(registry.schedule, ui, setup);
    }
    // Stores a date two days before kToday, so NextUpdateDue reports the check as due.
    void MakeDue() { registry.store->setValue("CheckForUpdateOn", QStringLiteral("3/1/21")); }

    QTemporaryDir programFolder;
    // Declared before checker: members are destroyed in reverse order, so the checker goes before
    // the schedule and the interface it was built with.
    TestRegistry registry;
    RecordingUserInterface ui;
    bool connected = true;
    std::unique_ptr<UpdateChecker> checker;
};

// Its CURRENT_VERSION is one step above the running 2021.1.0.9, wrapped in HTML lines ending in
// CRLF.
const QByteArray kOfferingPage =
    "<html>\r\nCURRENT_VERSION=2021.1.0.10,/Update/Tarvola/setup.exe\r\n</html>\r\n";
// The current version equals the running one, and the version-specific line names another version,
// so nothing matches.
const QByteArray kPageForOthers =
    "CURRENT_VERSION=2021.1.0.9,/Update/Tarvola/setup.exe\r\n2020.1.0.1,/old.exe\r\n";

}  // namespace

TEST(CheckForUpdate, ManualCheckAgainstTheSite) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        LocalHttpServer::Mode mode;
        bool found;
    };
    // The 500 and 404 rows still carry the offering page. They must report no update, so a body
    // that comes with an error status is never searched.
    const Case cases[] = {
        {"update offered", 200, kOfferingPage, LocalHttpServer::Mode::Answer, true},
        {"none offered", 200, kPageForOthers, LocalHttpServer::Mode::Answer, false},
        {"server error", 500, kOfferingPage, LocalHttpServer::Mode::Answer, false},
        {"not found", 404, kOfferingPage, LocalHttpServer::Mode::Answer, false},
        {"never answers", 200, kOfferingPage, LocalHttpServer::Mode::NeverAnswer, false},
    };
    for (const Case& c : cases) {
        LocalHttpServer server(c.status, c.body, c.mode);
        // Only the silent server gets a 300 ms time-out, which the 3000 ms bound below can tell
        // apart from waiting indefinitely. Servers that answer get 10000 ms so a slow machine does
        // not fail them.
        const bool silent = c.mode == LocalHttpServer::Mode::NeverAnswer;
        CheckFixture fixture(server.Root(), silent ? 300 : 10000);
        QElapsedTimer clock;
        clock.start();
        const UpdateCheckResult result = fixture.checker->CheckForUpdate(true);
        if (silent) {
            EXPECT_LT(clock.elapsed(), 3000) << "the time-out ends the wait";
        }
        EXPECT_EQ(result.found, c.found) << c.name;
        EXPECT_EQ(result.link, c.found ? QStringLiteral("/Update/Tarvola/setup.exe") : QString()) << c.name;
        // A page that could not be fetched says so; a page without an offer says there is none.
        const bool fetched = c.status == 200 && c.mode == LocalHttpServer::Mode::Answer;
        // An offer speaks to nobody. A fetched page without an offer gives exactly kNoUpdates. Any
        // failure to fetch gives a single warning.
        if (c.found) {
            EXPECT_TRUE(fixture.ui.messages.isEmpty()) << c.name;
        } else if (fetched) {
            EXPECT_EQ(fixture.ui.MessageTexts(), QStringList{kNoUpdates}) << c.name;
        } else {
            ASSERT_EQ(fixture.ui.messages.size(), 1) << c.name;
            EXPECT_EQ(fixture.ui.messages[0].kind, MessageKind::Warning) << c.name;
            EXPECT_TRUE(fixture.ui.messages[0].text.startsWith(
                QStringLiteral("The update site could not be reached")))
                << c.name;
        }
        // The fresh registry has no date, and after a manual check it still has none.
        EXPECT_FALSE(fixture.registry.store->contains("CheckForUpdateOn"))
            << c.name << ": a manual check reschedules nothing";
        // Exactly one request, even after an error status or a time-out: the checker does not
        // retry.
        ASSERT_EQ(server.Requests().size(), 1) << c.name;
    }
}

TEST(CheckForUpdate, SendsTheRequestHeadersForTheUpdatePage) {
    LocalHttpServer server(200, kOfferingPage);
    CheckFixture fixture(server.Root());
    fixture.checker->CheckForUpdate(true);
    ASSERT_EQ(server.Requests().size(), 1);
    const QByteArray request = server.Requests()[0];
    // The page is asked for under the site root handed in through UpdateCheckSetup.siteRoot.
    EXPECT_TRUE(request.startsWith("GET /Update/Tarvola/qblink.htm HTTP/1.1\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("\r\nAccept: text/html, */*\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"))
        << request.constData();
}

TEST(CheckForUpdate, NothingListeningIsSaidToBeUnreachable) {
    // ClosedRoot points at a port where nothing listens, so the connection itself fails.
    CheckFixture fixture(LocalHttpServer::ClosedRoot());
    EXPECT_FALSE(fixture.checker->CheckForUpdate(true).found);
    ASSERT_EQ(fixture.ui.messages.size(), 1);
    EXPECT_TRUE(
        fixture.ui.messages[0].text.startsWith(QStringLiteral("The update site could not be reached")));

    fixture.MakeDue();
    EXPECT_FALSE(fixture.checker->CheckForUpdate(false).found);
    // No UpdateDays is stored, so the default 14 applies: kToday plus 14 days gives 3/17/21.
    EXPECT_EQ(fixture.registry.Value("CheckForUpdateOn"), QStringLiteral("3/17/21"))
        << "a failed automatic check reschedules";
    EXPECT_EQ(fixture.ui.messages.size(), 1) << "an automatic check says nothing";
}

// An automatic check offers through a callback instead of returning the link to the caller.
TEST(CheckForUpdate, AutomaticCheckRunsWhenDueAndReschedules) {
    LocalHttpServer server(200, kOfferingPage);
    CheckFixture fixture(server.Root());
    fixture.registry.store->setValue("UpdateDays", QStringLiteral("7"));
    fixture.MakeDue();

    QStringList offered;
    fixture.checker->tmrUpdateTimer([&](const QString& link) { offered.append(link); });
    EXPECT_EQ(offered, QStringList{QStringLiteral("/Update/Tarvola/setup.exe")});
    EXPECT_EQ(fixture.registry.Value("CheckForUpdateOn"), QStringLiteral("3/10/21"))
        << "today plus the stored days";
    EXPECT_TRUE(fixture.ui.messages.isEmpty());
}

TEST(CheckForUpdate, AutomaticCheckThatIsNotDueAsksNobody) {
    LocalHttpServer server(200, kOfferingPage);
    CheckFixture fixture(server.Root());
    QStringList offered;
    const auto offer = [&](const QString& link) { offered.append(link); };

    // A fresh registry has no date. The first call writes kToday plus 14 and is not due, and the
    // second call reads that future date.
    fixture.checker->tmrUpdateTimer(offer);  // first start: schedules, not due
    EXPECT_EQ(fixture.registry.Value("CheckForUpdateOn"), QStringLiteral("3/17/21"));
    fixture.checker->tmrUpdateTimer(offer);  // still not due
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(fixture.ui.messages.isEmpty());
}

// Without a connection both kinds return before any request is sent. Even the due automatic check
// leaves the stored date as it was.
TEST(CheckForUpdate, WithoutAConnectionBothKindsEndSilently) {
    LocalHttpServer server(200, kOfferingPage);
    CheckFixture fixture(server.Root());
    fixture.connected = false;
    fixture.MakeDue();
    EXPECT_FALSE(fixture.checker->CheckForUpdate(false).found);
    EXPECT_FALSE(fixture.checker->CheckForUpdate(true).found);
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(fixture.ui.messages.isEmpty());
    EXPECT_EQ(fixture.registry.Value("CheckForUpdateOn"), QStringLiteral("3/1/21")) << "not rescheduled";
}

TEST(CheckForUpdate, LinkLeadingOffTheSiteIsNotOffered) {
    // The offered version is newer, but the link would move the download off the site root.
    // DownloadAddress refuses it, so the outcome is the same as no offer.
    LocalHttpServer server(200, "CURRENT_VERSION=2030.1.0.0,@evil.example/setup.exe\r\n");
    CheckFixture fixture(server.Root());
    EXPECT_FALSE(fixture.checker->CheckForUpdate(true).found);
    EXPECT_EQ(fixture.ui.MessageTexts(), QStringList{kNoUpdates});
}

TEST(CheckForUpdate, UnknownRunningVersionFindsNothing) {
    // The second line has an empty version. Once the program file is removed the running version
    // is unknown, and it must not match that line or the current one.
    LocalHttpServer server(200, "CURRENT_VERSION=2030.1.0.0,/new.exe\r\n,/any.exe\r\n");
    CheckFixture fixture(server.Root());
    QFile::remove(QDir(fixture.programFolder.path()).filePath(ProgramFileName()));
    EXPECT_FALSE(fixture.checker->CheckForUpdate(true).found);
}

TEST(CheckForUpdate, FullDebugChecksAsTheVersionTypedIn) {
    LocalHttpServer server(200, kPageForOthers);
    CheckFixture fixture(server.Root());
    // Setup() hands back the fixture's setup as a value that can be changed and used for a second
    // checker.
    UpdateCheckSetup setup = fixture.checker->Setup();
    setup.fullDebug = true;
    setup.runningProgram = QDir(fixture.programFolder.path()).filePath(ProgramFileName());
    UpdateChecker checker(fixture.registry.schedule, fixture.ui, setup);

    fixture.ui.textAnswers = {QStringLiteral("2020.1.0.1")};
    // The typed 2020.1.0.1 is older than the page's current 2021.1.0.9, so the current line's link
    // is offered instead of the specific line's.
    const UpdateCheckResult result = checker.CheckForUpdate(true);
    EXPECT_EQ(fixture.ui.textPrompts, QStringList{QStringLiteral("Version: Check As Version...")});
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.link, QStringLiteral("/Update/Tarvola/setup.exe"));

    // Another program's folder: its file version counts, nobody is asked.
    setup.runningProgram = QStringLiteral("/elsewhere/tarvolaqb");
    UpdateChecker elsewhere(fixture.registry.schedule, fixture.ui, setup);
    EXPECT_FALSE(elsewhere.CheckForUpdate(true).found);
    EXPECT_EQ(fixture.ui.textPrompts.size(), 1);
}

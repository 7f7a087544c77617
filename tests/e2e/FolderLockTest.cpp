#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>

#include "FileBytes.h"
#include "LinkFolder.h"
#include "ProgramRun.h"
#include "RequestLog.h"
#include "engine/FolderLock.h"
#include "report/RunRecord.h"

// One writer at a time in a program folder: real processes of the program
// beside each other, the window left open beside the nightly run.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

const QString kWaiting =
    QStringLiteral("Waiting for another TarvolaQB link working in this program folder: ");
const QString kBusy = QStringLiteral("Another TarvolaQB link is working in this program folder: ");

QString Program(const LinkFolder& folder) {
    const QString program = folder.Folder() + QStringLiteral("tarvolaqb");
    if (!QFile::exists(program)) QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), program);
    return program;
}

// The program started in the folder without waiting for it; the sandbox
// answers each request after `latencyMs`.
std::unique_ptr<QProcess> Start(const LinkFolder& folder, const QStringList& arguments, int latencyMs = 0,
                                bool window = false) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_LATENCY_MS"), QString::number(latencyMs));
    if (window)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(folder.Folder());
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(Program(folder), arguments);
    process->waitForStarted(30000);
    return process;
}

int Finish(QProcess& process) {
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Until another process holds the folder (or a minute passes).
bool WaitUntilTaken(const LinkFolder& folder) {
    const QDeadlineTimer deadline(60000);
    while (!FolderLock::OtherHolder(folder.Folder()) && !deadline.hasExpired()) QThread::msleep(20);
    return FolderLock::OtherHolder(folder.Folder()).has_value();
}

// Every background log of the folder, one line each, in the order written.
QStringList AllLogLines(const LinkFolder& folder) {
    const QString logs = folder.Folder() + QStringLiteral("Background_Logs/");
    QStringList lines;
    for (const QString& name : QDir(logs).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
        lines +=
            QString::fromLatin1(FileBytes(logs + name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines;
}

int CountStarting(const QStringList& lines, const QString& start) {
    int count = 0;
    for (const QString& line : lines) count += line.startsWith(start) ? 1 : 0;
    return count;
}

// Whether the process's main thread waits in its event loop's poll (Linux:
// the kernel function it sleeps in).
bool WaitsInPoll(qint64 pid) {
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}

void AddDemoBatches(const LinkFolder& folder) {
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
}

// The demo's postings are each in the company file once: one bill, one
// supplier credit, seven journal entries (TVL_1002's write-off is refused).
void ExpectDemoPostedOnce(const LinkFolder& folder) {
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
}

}  // namespace

// Two nightly runs a second apart: the later one waits for the earlier, then
// finds nothing pending; every posting is in the company file once.
TEST(FolderLock, ASecondRunWaitsForTheFirstThenFindsNothingPending) {
    LinkFolder folder;
    AddDemoBatches(folder);
    auto first = Start(folder, {QStringLiteral("BACKGROUND")}, 150);
    ASSERT_TRUE(WaitUntilTaken(folder));
    QThread::msleep(1000);
    auto second = Start(folder, {QStringLiteral("BACKGROUND")}, 150);

    EXPECT_EQ(Finish(*first), 3);
    EXPECT_EQ(Finish(*second), 0);
    const QStringList lines = AllLogLines(folder);
    EXPECT_EQ(CountStarting(lines, kWaiting + QStringLiteral("BACKGROUND, process ")), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(CountStarting(lines, QStringLiteral("No accounting batch files were processed")), 1)
        << lines.join('\n').toStdString();
    ExpectDemoPostedOnce(folder);
    EXPECT_EQ(folder.PendingFiles(), QStringList());
}

// A run beside an undo, a reconciliation and a check of the same folder:
// never both at work, nothing doubled or half done.
TEST(FolderLock, ARunAndAnotherOperationNeverWorkAtOnce) {
    const QList<QStringList> others{{QStringLiteral("UNDO"), QStringLiteral("1003")},
                                    {QStringLiteral("RECONCILE")},
                                    {QStringLiteral("CHECK")}};
    for (const QStringList& other : others) {
        SCOPED_TRACE(other.join(' ').toStdString());
        LinkFolder folder;
        folder.AddDemoBatch(QStringLiteral("TVL_1003"));
        ASSERT_EQ(folder.RunBackground().exitCode, 0);
        const int journalsOf1003 = folder.CountTransactions(QStringLiteral("JournalEntry"));
        folder.AddDemoBatch(QStringLiteral("TVL_1001"));
        folder.AddDemoBatch(QStringLiteral("TVL_1002"));
        auto run = Start(folder, {QStringLiteral("BACKGROUND")}, 150);
        ASSERT_TRUE(WaitUntilTaken(folder));
        auto beside = Start(folder, other);
        EXPECT_EQ(Finish(*run), 3);
        const int besideExit = Finish(*beside);
        EXPECT_NE(besideExit, 1) << AllLogLines(folder).join('\n').toStdString();
        EXPECT_NE(besideExit, kFolderBusyExitStatus);
        EXPECT_EQ(CountStarting(AllLogLines(folder), kWaiting), 1)
            << AllLogLines(folder).join('\n').toStdString();
        const bool undo = other.first() == QLatin1String("UNDO");
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), undo ? 7 - journalsOf1003 : 7);
        EXPECT_TRUE(folder.TrialBalanceNetsToZero());
    }
}

// The folder held for longer than an operation waits: it says who holds it,
// exits with 5 and touches nothing: no request reaches the company file, the
// settings with LastRun, the lookup files and the batches stay as they were.
TEST(FolderLock, AWaitThatRunsOutTouchesNothing) {
    const struct {
        QStringList arguments;
        QString consequence;
    } cases[] = {
        {{QStringLiteral("BACKGROUND")}, QStringLiteral("nothing was done and the batches stay in Pending")},
        {{QStringLiteral("check")}, QStringLiteral("nothing was checked")},
        {{QStringLiteral("UNDO"), QStringLiteral("1001")}, QStringLiteral("nothing was undone")},
        {{QStringLiteral("Reconcile")}, QStringLiteral("nothing was compared")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        LinkFolder folder;
        AddDemoBatches(folder);
        folder.WriteOptions(QStringLiteral("WaitForOtherRunMinutes=0"));
        const QStringList before = FolderSnapshot(folder);
        const QString requests = folder.Folder() + QStringLiteral("requests.log");
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_REQUEST_LOG"), requests);

        FolderLock held(folder.Folder());
        ASSERT_TRUE(held.TryTake(QStringLiteral("the window (Process)"), QDateTime::currentDateTime()));
        const ProgramRun run = RunProgram(folder, c.arguments, environment);
        held.Release();

        EXPECT_EQ(run.exitCode, kFolderBusyExitStatus) << run.Joined().toStdString();
        ASSERT_EQ(run.log.size(), 1) << run.Joined().toStdString();
        // The one line is the operation's summary: its stop names the holder and what was not done.
        EXPECT_TRUE(run.log.first().contains(QStringLiteral(" stopped: ") + kBusy +
                                             QStringLiteral("the window (Process), process ")))
            << run.log.first().toStdString();
        EXPECT_TRUE(run.log.first().contains(QStringLiteral("; ") + c.consequence))
            << run.log.first().toStdString();
        EXPECT_FALSE(QFile::exists(requests)) << RequestNames(requests).join(' ').toStdString();
        EXPECT_EQ(FolderSnapshot(folder), before);
    }
}

// SECRETS rewrites aclink.ini: it too waits for the folder, and gives up
// with 5 and the holder's name.
TEST(FolderLock, SecretsWaitsForTheFolderToo) {
    LinkFolder folder;
    folder.WriteOptions(QStringLiteral("WaitForOtherRunMinutes=0\r\nDatabasePassword=kept"));
    const QByteArray ini = FileBytes(folder.Folder() + QStringLiteral("aclink.ini"));
    FolderLock held(folder.Folder());
    ASSERT_TRUE(held.TryTake(QStringLiteral("BACKGROUND"), QDateTime::currentDateTime()));
    auto secrets = Start(folder, {QStringLiteral("SECRETS")});
    EXPECT_EQ(Finish(*secrets), kFolderBusyExitStatus);
    EXPECT_TRUE(QString::fromLocal8Bit(secrets->readAllStandardError())
                    .startsWith(kBusy + QStringLiteral("BACKGROUND, ")));
    EXPECT_EQ(FileBytes(folder.Folder() + QStringLiteral("aclink.ini")), ini);
}

// A run killed while it holds the folder leaves its lock file behind; the
// next run takes the folder over at once and finishes the work once.
TEST(FolderLock, ALockLeftByAKilledRunDoesNotBlockTheNext) {
    LinkFolder folder;
    AddDemoBatches(folder);
    auto killed = Start(folder, {QStringLiteral("BACKGROUND")}, 300);
    ASSERT_TRUE(WaitUntilTaken(folder));
    QThread::msleep(1500);
    killed->kill();
    killed->waitForFinished();
    ASSERT_TRUE(QFile::exists(folder.Folder() + FolderLock::LockFileName()));

    folder.WriteOptions(QStringLiteral("WaitForOtherRunMinutes=0"));
    const ProgramRun next = RunProgram(folder);
    EXPECT_EQ(next.exitCode, 3) << next.Joined().toStdString();
    EXPECT_EQ(CountStarting(next.log, kWaiting), 0) << next.Joined().toStdString();
    ExpectDemoPostedOnce(folder);
}

// The window open and idle all night never keeps the scheduled run out.
TEST(FolderLock, TheWindowLeftOpenDoesNotStopTheNightlyRun) {
    LinkFolder folder;
    AddDemoBatches(folder);
    auto window = Start(folder, {}, 0, true);
    // Start-up is over once the window waits in its event loop.
    const QDeadlineTimer started(120000);
    int idleChecks = 0;
    while (idleChecks < 10 && !started.hasExpired()) {
        idleChecks = WaitsInPoll(window->processId()) ? idleChecks + 1 : 0;
        ASSERT_FALSE(window->waitForFinished(100)) << window->readAllStandardError().toStdString();
    }
    ASSERT_EQ(idleChecks, 10) << "the window never became idle";

    // Not a moment's wait: the idle window holds neither the folder nor the database.
    folder.WriteOptions(QStringLiteral("WaitForOtherRunMinutes=0"));
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    ExpectDemoPostedOnce(folder);
    EXPECT_TRUE(window->state() == QProcess::Running) << window->readAllStandardError().toStdString();
    window->terminate();
    EXPECT_TRUE(window->waitForFinished(60000));
}

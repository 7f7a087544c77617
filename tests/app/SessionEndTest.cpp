#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "LinkFolder.h"

using namespace tarvolaqb::e2e;

namespace {

// Whether the process holds the file open (Linux: its descriptors in /proc).
bool HoldsOpen(qint64 pid, const QString& path) {
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const QString& descriptor :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(descriptors.filePath(descriptor)) == wanted) return true;
    return false;
}

// Whether the process's main thread waits in its event loop's poll (Linux:
// the kernel function it sleeps in).
bool WaitsInPoll(qint64 pid) {
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}

}  // namespace

// The end of a session (SIGTERM) while the window sits idle: it holds the
// staging database only while one of its operations works, so idle it has
// closed it again; the window closes and the program ends by itself with
// status 0; the database opens again afterwards.
TEST(SessionEnd, TheIdleWindowHoldsNoDatabaseAndEndsOnSigterm) {
    LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    ASSERT_EQ(folder.RunBackground().exitCode, 0);
    folder.AddDemoBatch(QStringLiteral("TVL_1003"));
    const QString program = folder.Folder() + QStringLiteral("tarvolaqb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), program));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.Folder());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    const QDeadlineTimer opened(120000);
    // Start-up is over and the window waits in its event loop, where the
    // signal interrupts the poll (as it does for a user's session).
    int idleChecks = 0;
    while (idleChecks < 10 && !opened.hasExpired()) {
        idleChecks = WaitsInPoll(process.processId()) ? idleChecks + 1 : 0;
        ASSERT_FALSE(process.waitForFinished(100)) << process.readAllStandardError().toStdString();
    }
    ASSERT_EQ(idleChecks, 10) << "the window never became idle";
    EXPECT_FALSE(HoldsOpen(process.processId(), folder.Folder() + QStringLiteral("ACLINK.FDB")))
        << "the idle window keeps the staging database open";

    process.terminate();
    // A guard against a hang only: the close takes a moment, a hang forever.
    const bool ended = process.waitForFinished(60000);
    if (!ended) process.kill();
    ASSERT_TRUE(ended) << "the program hung after SIGTERM";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    // The database was left closed properly: the next run opens it and posts the pending batch.
    EXPECT_EQ(folder.RunBackground().exitCode, 0);
    EXPECT_EQ(folder.PendingFiles(), QStringList());
}

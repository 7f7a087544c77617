/*
 * Runs the real program once for each operation crossed with each ending, 4 × 4 cases, each in a
 * fresh LinkFolder. Each case checks the report and log left in Background_Logs. There must be
 * exactly one JSON, HTML and log file. The report's summary must be the log's last line and appear
 * there once. The report's exitStatus must equal the process exit code. Each ending has its own
 * stop cause and reason. A second test walks the JSON reports of a run, an undo and a
 * reconciliation and requires every money-named scalar to be a number or null.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <functional>

#include "LinkFolder.h"
#include "ProgramRun.h"
#include "engine/FolderLock.h"

// Every operation of the real program (a run, a check, an undo, a
// reconciliation) ends the same way whatever stops it: one report pair, one
// summary line that ends the log and is the report's, the documented exit
// status, and the same words for the same stop.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

// One operation: the program's arguments, whether a posting run must come first, and the exit code
// expected when it completes.
struct OperationCase {
    const char* name;
    QStringList arguments;
    bool needsPostings;  // an undo and a reconciliation work on what a run posted
    int exitWhenCompleted;
};

// UNDO is given 1001, matching the TVL_1001 demo batch each case adds; every operation is expected
// to exit 0 on completion.
const OperationCase kOperations[] = {
    {"run", {QStringLiteral("BACKGROUND")}, false, 0},
    {"check", {QStringLiteral("CHECK")}, false, 0},
    {"undo", {QStringLiteral("UNDO"), QStringLiteral("1001")}, true, 0},
    {"reconciliation", {QStringLiteral("RECONCILE")}, true, 0},
};

// The test brings about each ending itself: it blanks OutPath, holds the folder lock, or passes a
// sandbox fault plan.
enum class Ending { SettingsIncomplete, FolderBusy, ConnectionLost, Completed };

struct EndingCase {
    const char* name;
    Ending ending;
};

const EndingCase kEndings[] = {
    {"stopped before it started: settings not complete", Ending::SettingsIncomplete},
    {"stopped before it started: another link holds the folder", Ending::FolderBusy},
    {"stopped midway: the connection could not be opened again", Ending::ConnectionLost},
    {"completed", Ending::Completed},
};

// Report and log files in the folder's Background_Logs, sorted by name.
QStringList FilesIn(const LinkFolder& folder, const QString& pattern) {
    return QDir(folder.Folder() + QStringLiteral("Background_Logs"))
        .entryList({pattern}, QDir::Files, QDir::Name);
}

// The connection breaks at the operation's second request and again when
// the link has opened it anew: the operation cannot go on.
QProcessEnvironment LostConnection() {
    QProcessEnvironment environment;
    // Two faults separated by ';', at the second request and at the third. Both drop the
    // connection with the same message, which the expected stop reason quotes.
    environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_FAULTS"),
                       QStringLiteral("2:drop:The broker ended;3:drop:The broker ended"));
    return environment;
}

}  // namespace

TEST(OperationFrame, EveryOperationEndsTheSameWayForEachEnding) {
    for (const OperationCase& operation : kOperations) {
        for (const EndingCase& ending : kEndings) {
            SCOPED_TRACE(std::string(operation.name) + ", " + ending.name);
            // An incomplete case merges an empty OutPath into the demo settings; the other
            // settings keep their demo values.
            const bool incomplete = ending.ending == Ending::SettingsIncomplete;
            LinkFolder folder(incomplete ? QJsonObject{{QStringLiteral("settings"),
                                                        QJsonObject{{QStringLiteral("OutPath"), QString()}}}}
                                         : QJsonObject{});
            folder.AddDemoBatch(QStringLiteral("TVL_1001"));
            // An undo or reconciliation needs something posted first. The posting run is skipped
            // when the settings are incomplete, since it would stop too.
            if (operation.needsPostings && !incomplete) {
                const ProgramRun posted = RunProgram(folder);
                ASSERT_EQ(posted.exitCode, 0) << posted.Joined().toStdString();
            }
            // Written only for the busy case, where the run must meet the lock the test holds.
            if (ending.ending == Ending::FolderBusy)
                WriteIniGroup(folder, QStringLiteral("Link"),
                              {{QStringLiteral("WaitForOtherRunMinutes"), QStringLiteral("0")}});
            // The lock object exists in every case but is taken only for FolderBusy. Its holder
            // text "the test" reappears in the expected reason.
            FolderLock other(folder.Folder());
            if (ending.ending == Ending::FolderBusy) {
                ASSERT_TRUE(other.TryTake(QStringLiteral("the test"), QDateTime::currentDateTime()));
            }

            // Only ConnectionLost runs get the fault environment; the others get an empty
            // QProcessEnvironment.
            const ProgramRun run = RunProgram(
                folder, operation.arguments,
                ending.ending == Ending::ConnectionLost ? LostConnection() : QProcessEnvironment());
            other.Release();

            // One report pair, one log.
            EXPECT_EQ(FilesIn(folder, QStringLiteral("*.json")).size(), 1) << run.Joined().toStdString();
            // A count of one also holds for the undo and reconciliation, whose earlier posting run
            // wrote its own reports, because each run clears the logs folder.
            EXPECT_EQ(FilesIn(folder, QStringLiteral("*.html")).size(), 1);
            EXPECT_EQ(FilesIn(folder, QStringLiteral("*.log")).size(), 1);
            const QJsonObject report = run.ReportJson();
            // An ASSERT failure returns from the whole test function, so the remaining cases are
            // not run.
            ASSERT_FALSE(report.isEmpty()) << run.Joined().toStdString();

            // One summary line, the log's last, the report's own.
            const QString summary = report.value(QStringLiteral("summary")).toString();
            ASSERT_FALSE(run.log.isEmpty());
            EXPECT_EQ(run.log.last(), summary) << run.Joined().toStdString();
            // A count of one rules out the summary also appearing earlier in the log.
            EXPECT_EQ(run.log.count(summary), 1);

            // The documented exit status, the record's.
            EXPECT_EQ(report.value(QStringLiteral("exitStatus")).toInt(), run.exitCode);
            const QString cause = report.value(QStringLiteral("stopCause")).toString();
            const QString reason = report.value(QStringLiteral("stopReason")).toString();
            switch (ending.ending) {
                // Exit codes: 1 for incomplete settings and a lost connection, 5 for a busy
                // folder.
                case Ending::SettingsIncomplete:
                    EXPECT_EQ(run.exitCode, 1);
                    EXPECT_EQ(cause, QStringLiteral("error"));
                    EXPECT_EQ(reason, QStringLiteral("The settings are not complete."));
                    break;
                case Ending::FolderBusy:
                    EXPECT_EQ(run.exitCode, 5);
                    EXPECT_EQ(cause, QStringLiteral("folder busy"));
                    // The reason continues past the holder name, so only its prefix is fixed.
                    EXPECT_TRUE(reason.startsWith(QStringLiteral(
                        "Another TarvolaQB link is working in this program folder: the test, ")))
                        << reason.toStdString();
                    break;
                case Ending::ConnectionLost:
                    EXPECT_EQ(run.exitCode, 1);
                    EXPECT_EQ(cause, QStringLiteral("connection lost"));
                    EXPECT_TRUE(
                        reason.startsWith(QStringLiteral("The connection to QuickBooks was lost and could "
                                                         "not be opened again (The broker ended")))
                        << reason.toStdString();
                    break;
                case Ending::Completed:
                    EXPECT_EQ(run.exitCode, operation.exitWhenCompleted) << run.Joined().toStdString();
                    // A completed run has an empty stopCause.
                    EXPECT_EQ(cause, QString());
                    break;
            }
            if (ending.ending != Ending::Completed) {
                // Every stopped ending's summary carries " stopped: " followed by the exact stop
                // reason.
                EXPECT_TRUE(summary.contains(QStringLiteral(" stopped: ") + reason)) << summary.toStdString();
            }
        }
    }
}

namespace {

// Every value under the key, at any depth, whose key names money.
void CollectMoney(const QJsonValue& value, const QString& key, QList<QPair<QString, QJsonValue>>& money) {
    // Objects pass each child its own key, and arrays pass their enclosing key to each item. So
    // {"lines":[{"debit":5}]} records ("debit", 5). Scalars of any type, strings and null
    // included, are recorded only when their key is listed.
    static const QStringList kMoneyKeys{QStringLiteral("debit"),
                                        QStringLiteral("credit"),
                                        QStringLiteral("amount"),
                                        QStringLiteral("amountDeleted"),
                                        QStringLiteral("amountLeft"),
                                        QStringLiteral("expenses"),
                                        QStringLiteral("gst"),
                                        QStringLiteral("payables"),
                                        QStringLiteral("gstInCompanyFile"),
                                        QStringLiteral("payablesInCompanyFile")};
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) CollectMoney(it.value(), it.key(), money);
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) CollectMoney(item, key, money);
    } else if (kMoneyKeys.contains(key)) {
        money.append({key, value});
    }
}

}  // namespace

// A monitoring tool reads money the same way in every report: a number.
TEST(OperationFrame, EveryMoneyFieldOfEveryJsonReportIsANumber) {
    LinkFolder folder;
    // Three demo batches give the run, the undo and the reconciliation postings to report on.
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    // Each program run clears the logs folder: each report is read at once.
    const QJsonObject run = RunProgram(folder).ReportJson();
    // The reconciliation is given a date range that covers the demo's dates.
    const QJsonObject reconcile =
        RunProgram(folder,
                   {QStringLiteral("RECONCILE"), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31")})
            .ReportJson();
    const QJsonObject undo =
        RunProgram(folder, {QStringLiteral("UNDO"), QStringLiteral("1001")}).ReportJson();
    // The entries refer to the three objects above, which outlive the loop.
    const struct {
        const char* name;
        const QJsonObject& json;
    } reports[] = {{"run", run}, {"undo", undo}, {"reconciliation", reconcile}};
    for (const auto& report : reports) {
        SCOPED_TRACE(report.name);
        QList<QPair<QString, QJsonValue>> money;
        CollectMoney(report.json, {}, money);
        // Each report must hold at least one money field, so the number check cannot pass with
        // nothing to check.
        EXPECT_FALSE(money.isEmpty());
        for (const auto& [key, value] : money)
            EXPECT_TRUE(value.isDouble() || value.isNull()) << key.toStdString() << " is not a number";
    }
}

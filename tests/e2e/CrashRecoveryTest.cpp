// The window between the package accepting an add and the history recording
// it: the program dies there (the real executable, its sandbox ending the
// process right after the commit) or the answer is lost, and the next run
// must post nothing twice and lose nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "LinkFolder.h"
#include "Postings.h"
#include "RequestLog.h"
#include "engine/PostingFlows.h"
#include "engine/ResultFile.h"
#include "report/RunReport.h"
#include "sandbox/FaultPlan.h"
#include "sandbox/SandboxRequestProcessor.h"
#include "store/firebird/FirebirdConnection.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

BatchBuilder Batch() {
    return MixedBatch(QStringLiteral("Solo Supplies"));
}

// `tarvolaqb BACKGROUND` run from the folder with a fault plan; its exit code.
int RunProgram(const LinkFolder& folder, const QString& faultPlan) {
    const QString program = folder.Folder() + QStringLiteral("tarvolaqb");
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), program)) return -1;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_FAULTS"), faultPlan);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.Folder());
    process.start(program, {QStringLiteral("BACKGROUND")});
    process.waitForFinished(120000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList StagedMessages(const LinkFolder& folder, const QString& table) {
    firebird::FirebirdConnection db;
    db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
            QStringLiteral("masterkey"));
    const SqlRows rows = db.Select(QStringLiteral("select TRANSACTIONMESSAGE from ") + table +
                                   QStringLiteral(" order by SYSUNIQUEID"));
    QStringList messages;
    for (qsizetype i = 0; i < rows.size(); ++i) messages.append(rows.Row(i).value(0).toString());
    return messages;
}

int OpenMessageSets(const LinkFolder& folder) {
    firebird::FirebirdConnection db;
    db.Open(folder.Folder() + QStringLiteral("ACLINK.FDB"), QStringLiteral("SYSDBA"),
            QStringLiteral("masterkey"));
    return db.Select(QStringLiteral("select count(*) from FINANCIALMESSAGESETS")).Row(0).value(0).toInt();
}

// Every posting of Batch() in the company file exactly once, the batch done.
void ExpectEachPostingOnce(const LinkFolder& folder) {
    ExpectMixedBatchPostedOnce(folder, QStringLiteral("Solo Supplies"));
    EXPECT_EQ(OpenMessageSets(folder), 0);
}

// Another message set with error recovery from the link's application after
// the interrupted one: the package no longer holds the interrupted set.
void SendAnotherMessageSet(const LinkFolder& folder) {
    sandbox::SandboxRequestProcessor processor{sandbox::SandboxOptions{}};
    processor.OpenConnection2(QString(), QStringLiteral("Tarvola - Quickbooks Accounting Link"),
                              ConnectionPreference::Local);
    const QString ticket = processor.BeginSession(folder.CompanyFile(), 2);
    processor.ProcessRequest(
        ticket, QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXML>"
                               "<QBXMLMsgsRq onError=\"stopOnError\" newMessageSetID=\"ELSEWHERE\">"
                               "<VendorAddRq><VendorAdd><Name>Other Application Vendor</Name>"
                               "</VendorAdd></VendorAddRq></QBXMLMsgsRq></QBXML>"));
    processor.EndSession(ticket);
}

// The number of the first such request of Batch()'s run, as the fault plan
// counts them (0 when there is none).
int FirstRequest(const QString& name) {
    return static_cast<int>(BaselineRequests(Batch()).indexOf(name)) + 1;
}

}  // namespace

// The program dies right after the package committed each add in turn; the
// rerun finds the add (from the stored message set, or by its content when
// another set came after) and posts nothing twice.
TEST(CrashRecovery, DyingRightAfterEachAddIsCommittedPostsNothingTwice) {
    const QStringList requests = BaselineRequests(Batch());
    int checked = 0;
    for (const bool setReplaced : {false, true}) {
        for (int n = 1; n <= requests.size(); ++n) {
            const QString& request = requests[n - 1];
            if (!request.endsWith(QLatin1String("Add"))) continue;
            SCOPED_TRACE(QStringLiteral("request %1 (%2)%3")
                             .arg(n)
                             .arg(request, setReplaced ? QStringLiteral(", set replaced") : QString())
                             .toStdString());
            LinkFolder folder;
            folder.AddBatch(QStringLiteral("F_1.dat"), Batch());
            ASSERT_EQ(RunProgram(folder, QStringLiteral("%1:die").arg(n)), sandbox::kDiedAfterCommitExitCode);
            if (setReplaced) SendAnotherMessageSet(folder);

            const RunOutcome rerun = folder.RunBackground();
            EXPECT_EQ(rerun.exitCode, 0) << rerun.log.join(QLatin1Char('\n')).toStdString();
            ExpectEachPostingOnce(folder);
            // The posting that was hit, and every one before it, is reported
            // found; vendors are found by name and report nothing.
            if (request == QLatin1String("BillAdd") || request == QLatin1String("VendorCreditAdd")) {
                EXPECT_TRUE(StagedMessages(folder, kInvoices).contains(kRecordExists));
            } else if (request == QLatin1String("JournalEntryAdd")) {
                EXPECT_TRUE(StagedMessages(folder, kInventory).contains(kRecordExists) ||
                            StagedMessages(folder, kPayments).contains(kRecordExists));
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * 5);
}

// The answer to an add is lost while the program goes on: the package is
// asked at once, and the posting counts as posted.
TEST(CrashRecovery, ALostAnswerIsRecoveredWithinTheRun) {
    const int journal = FirstRequest(QStringLiteral("JournalEntryAdd"));
    LinkFolder folder;
    folder.AddBatch(QStringLiteral("F_1.dat"), Batch());
    const RunOutcome run =
        folder.RunBackground(QStringLiteral("%1:lose:The connection dropped").arg(journal));
    EXPECT_EQ(run.exitCode, 0);
    ExpectEachPostingOnce(folder);
    EXPECT_EQ(folder.HistoryRowCount(), 4);
}

// The connection breaks right after the package committed a journal (its
// broker ended): the link opens it again, finds the journal by asking, and
// the run goes on; broken again before the package answered anything, the
// run stops as a lost connection with the batch in Pending, and the rerun
// posts the rest once.
TEST(CrashRecovery, ALostConnectionIsOpenedAgainOnceThenTheRunStops) {
    const int journal = FirstRequest(QStringLiteral("JournalEntryAdd"));
    {
        LinkFolder folder;
        folder.AddBatch(QStringLiteral("F_1.dat"), Batch());
        const RunOutcome run = folder.RunBackground(QStringLiteral("%1:drop:The broker ended").arg(journal));
        const QString log = run.log.join(QLatin1Char('\n'));
        EXPECT_EQ(run.exitCode, 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("was lost and has been opened again: The broker ended")))
            << log.toStdString();
        ExpectEachPostingOnce(folder);
    }
    LinkFolder folder;
    folder.AddBatch(QStringLiteral("F_1.dat"), Batch());
    const RunOutcome stopped =
        folder.RunBackground(QStringLiteral("%1:drop;%2:drop").arg(journal).arg(journal + 1));
    EXPECT_EQ(stopped.exitCode, 1);
    RunRecord record;
    ASSERT_FALSE(LatestRunReport(folder.Folder() + QStringLiteral("Background_Logs"), &record).isEmpty());
    EXPECT_TRUE(record.stopped);
    EXPECT_EQ(record.stopCause, RunStopCause::ConnectionLost) << record.stopReason.toStdString();
    EXPECT_TRUE(record.stopReason.contains(QStringLiteral("could not be opened again")));
    ASSERT_EQ(record.batches.size(), 1);
    EXPECT_EQ(record.batches[0].status, BatchStatus::LeftInPending);
    EXPECT_EQ(folder.PendingFiles(), QStringList{QStringLiteral("F_1.dat")});
    EXPECT_EQ(OpenMessageSets(folder), 1);

    EXPECT_EQ(folder.RunBackground().exitCode, 0);
    ExpectEachPostingOnce(folder);
}

// The add never reached the package and the package could not be asked
// either: the posting is neither reported rejected nor sent again blindly.
// The run stops with the batch in Pending and the record open; the next run
// finds nothing and sends the posting once.
TEST(CrashRecovery, AnAddThatNeverArrivedIsSentOnceByTheNextRun) {
    const int bill = FirstRequest(QStringLiteral("BillAdd"));
    LinkFolder folder;
    folder.AddBatch(QStringLiteral("F_1.dat"), Batch());
    // The add and the status check that follows it both fail.
    const RunOutcome stopped =
        folder.RunBackground(QStringLiteral("%1:fail;%2:fail").arg(bill).arg(bill + 1));
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.log.join(QLatin1Char('\n')).contains(QStringLiteral("could not be found out")))
        << stopped.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 0);
    EXPECT_EQ(OpenMessageSets(folder), 1);
    EXPECT_EQ(folder.PendingFiles(), QStringList{QStringLiteral("F_1.dat")});
    EXPECT_FALSE(folder.Result(QStringLiteral("F_1.dat")).exists);

    folder.RunBackground();
    ExpectEachPostingOnce(folder);
    // Nothing of the invoices was found in the company file: both were sent now.
    const QStringList messages = StagedMessages(folder, kInvoices);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_FALSE(messages.contains(kRecordExists));
}

// Two program folders on one company file. The first dies right after the
// package committed a bill whose supplier its batch spells in capitals; the
// second then posts, replacing the stored message set. The first, run again,
// finds the bill by its content as the package compares names, and the
// company holds it once.
TEST(CrashRecovery, ABillFoundByContentDespiteTheSuppliersLetterCaseIsNotPostedTwice) {
    LinkFolder first;
    LinkFolder second;
    ASSERT_TRUE(QFile::remove(second.CompanyFile()));
    ASSERT_TRUE(QFile::link(first.CompanyFile(), second.CompanyFile()));
    {
        sandbox::SandboxRequestProcessor processor{sandbox::SandboxOptions{}};
        processor.OpenConnection2(QString(), QStringLiteral("setup"), ConnectionPreference::Local);
        const QString ticket = processor.BeginSession(first.CompanyFile(), 2);
        processor.ProcessRequest(
            ticket,
            QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXML>"
                           "<QBXMLMsgsRq onError=\"stopOnError\"><VendorAddRq><VendorAdd>"
                           "<Name>Acme Supplies Ltd</Name></VendorAdd></VendorAddRq></QBXMLMsgsRq></QBXML>"));
        processor.EndSession(ticket);
    }
    BatchBuilder bills;
    bills.Add(kInvoices,
              InvoiceLine(2, QStringLiteral("B1"), Day(3), 40, QStringLiteral("ACME SUPPLIES LTD")));
    bills.Add(kInvoices,
              InvoiceLine(3, QStringLiteral("B1"), Day(3), 10, QStringLiteral("ACME SUPPLIES LTD")));
    first.AddBatch(QStringLiteral("F_1.dat"), bills);
    const int billAdd = static_cast<int>(BaselineRequests(bills).indexOf(QStringLiteral("BillAdd"))) + 1;
    ASSERT_GT(billAdd, 0);
    ASSERT_EQ(RunProgram(first, QStringLiteral("%1:die").arg(billAdd)), sandbox::kDiedAfterCommitExitCode);
    ASSERT_EQ(first.CountTransactions(QStringLiteral("Bill")), 1);

    BatchBuilder journal;
    journal.Add(kInventory, JournalRow(kInventory, 5, QStringLiteral("W1"), Day(4), 12.5));
    second.AddBatch(QStringLiteral("F_2.dat"), journal);
    ASSERT_EQ(second.RunBackground().exitCode, 0);

    const RunOutcome rerun = first.RunBackground();
    EXPECT_EQ(rerun.exitCode, 0) << rerun.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(first.Result(QStringLiteral("F_1.dat")).status, kBatchSucceeded);
    EXPECT_TRUE(StagedMessages(first, kInvoices).contains(kRecordExists));
    EXPECT_EQ(OpenMessageSets(first), 0);
}

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "alert/AlertMail.h"
#include "report/DifferenceText.h"
#include "report/OutcomeLines.h"
#include "report/ReportPage.h"
#include "report/RunRecord.h"
#include "report/RunReport.h"

// The run record's sums and verdicts, and the control-total text an
// accountant reads.
using namespace tarvolaqb;

TEST(RunRecord, ControlTotalsBalanceOnlyWhenEveryAmountIsExplained) {
    ModuleOutcome module;
    module.erp = {12345.67, 12345.67};
    module.reckon = {12300.17, 12300.17};
    module.rejectedTotals = {45.50, 45.50};
    EXPECT_FALSE(module.TotalsDiffer());
    EXPECT_EQ(OutcomeLines::ControlTotals(module),
              QStringLiteral(
                  "debit: ERP rows 12,345.67 = sent and accepted by Reckon 12,300.17 + rejected 45.50; "
                  "credit: ERP rows 12,345.67 = sent and accepted by Reckon 12,300.17 + rejected 45.50"));
    module.already = {10, 10};
    module.erp += Amounts{10, 10};
    EXPECT_FALSE(module.TotalsDiffer());
    module.reckon.credit -= 0.01;  // one cent the link lost on the way
    EXPECT_TRUE(module.TotalsDiffer());
    EXPECT_NEAR(module.Unexplained().credit, 0.01, 1e-9);
}

TEST(RunRecord, ExitStatusFollowsTheWorstBatch) {
    RunRecord record;
    EXPECT_EQ(record.ExitStatus(), 0);  // nothing pending is a clean night
    BatchOutcome batch;
    record.batches.append(batch);
    EXPECT_EQ(record.ExitStatus(), 0);
    record.batches.last().status = BatchStatus::Failed;
    EXPECT_EQ(record.ExitStatus(), 3);
    record.batches.last().status = BatchStatus::Succeeded;
    record.problems.append(
        QStringLiteral("The Pending folder X could not be read: the folder does not exist"));
    EXPECT_EQ(record.ExitStatus(), 3);
    record.Stop(RunStopCause::Error, QStringLiteral("the staging database is gone"));
    EXPECT_EQ(record.ExitStatus(), 1);
    EXPECT_EQ(record.OutcomeText(), QStringLiteral("stopped"));
}

namespace {

RunRecord StoppedRecord() {
    RunRecord record;
    record.started = QDateTime(QDate(2026, 3, 2), QTime(22, 0, 5));
    record.ended = QDateTime(QDate(2026, 3, 2), QTime(22, 0, 41));
    BatchOutcome posted;
    posted.batchNumber = QStringLiteral("1001");
    posted.fileName = QStringLiteral("TVL_1001.dat");
    posted.resultFile = QStringLiteral("/out/TVL_1001.dat");
    ModuleOutcome& suppliers =
        posted.Module(QStringLiteral("FINANCIALSUPPLIERS"), QStringLiteral("Suppliers"));
    suppliers.posted = 1;
    suppliers.modified = 2;
    BatchOutcome held;
    held.batchNumber = QStringLiteral("1002");
    held.fileName = QStringLiteral("TVL_1002.dat");
    held.status = BatchStatus::LeftInPending;
    held.problems.append(QStringLiteral("held for its mappings"));
    record.batches = {posted, held};
    record.Stop(RunStopCause::ConnectionLost, QStringLiteral("the company file could no longer be reached"));
    record.notTaken = {QStringLiteral("TVL_1003.dat")};
    return record;
}

}  // namespace

// What the JSON report keeps is enough to tell, after a restart, how the run
// ended: its stop and why, the batches with their status and counts, the
// batch files it never took.
TEST(RunReport, TheJsonReportReadsBackAsTheRunRecord) {
    const RunRecord record = StoppedRecord();
    const RunRecord back = RunRecordFromJson(RunReportJson(record));
    EXPECT_EQ(back.started, record.started);
    EXPECT_EQ(back.ended, record.ended);
    EXPECT_TRUE(back.stopped);
    EXPECT_EQ(back.stopCause, RunStopCause::ConnectionLost);
    EXPECT_EQ(back.stopReason, record.stopReason);
    EXPECT_EQ(back.notTaken, record.notTaken);
    ASSERT_EQ(back.batches.size(), 2);
    EXPECT_EQ(back.batches[0].status, BatchStatus::Succeeded);
    EXPECT_EQ(back.batches[0].resultFile, QStringLiteral("/out/TVL_1001.dat"));
    EXPECT_EQ(back.batches[0].Posted(), 1);
    EXPECT_EQ(back.batches[0].modules.first().modified, 2);
    EXPECT_EQ(back.batches[1].status, BatchStatus::LeftInPending);
    EXPECT_EQ(back.batches[1].problems, record.batches[1].problems);
    EXPECT_EQ(back.ExitStatus(), 1);
    // The batch files it did not take are named in the log line and the page of the report.
    EXPECT_TRUE(record.Summary().endsWith(QStringLiteral("; not taken: TVL_1003.dat")));
    EXPECT_TRUE(RunReportHtml(record).contains("TVL_1003.dat"));
}

// Two runs whose reports fall on the same name (the same minute) keep both:
// the second gets a suffix, and the newest is the one found after a restart.
TEST(RunReport, ARunReportIsNeverReplaced) {
    QTemporaryDir dir;
    RunRecord first = StoppedRecord();
    const QString stem = ReportStem(first, dir.path());
    const QString firstHtml = WriteOperationReport(first, dir.path());
    RunRecord second;
    second.started = first.ended.addSecs(5);
    second.ended = second.started.addSecs(3);
    ASSERT_EQ(ReportStem(second, dir.path()), stem);
    const QString secondHtml = WriteOperationReport(second, dir.path());
    EXPECT_EQ(firstHtml, stem + QStringLiteral(".html"));
    EXPECT_EQ(secondHtml, stem + QStringLiteral("_2.html"));
    EXPECT_TRUE(QFile::exists(stem + QStringLiteral(".json")));
    EXPECT_TRUE(QFile::exists(stem + QStringLiteral("_2.json")));
    EXPECT_EQ(WriteOperationReport(second, dir.path()), stem + QStringLiteral("_3.html"));

    // The newest report beside the logs, with its record.
    QFile::remove(stem + QStringLiteral("_3.json"));
    QFile::remove(stem + QStringLiteral("_3.html"));
    QFile old(stem + QStringLiteral(".json"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    old.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime);
    old.close();
    RunRecord latest;
    EXPECT_EQ(LatestRunReport(dir.path(), &latest), secondHtml);
    EXPECT_EQ(latest.started, second.started);
    EXPECT_TRUE(LatestRunReport(dir.filePath(QStringLiteral("none")), nullptr).isEmpty());
}

namespace {

// Batch 1001 as the demo posts it with "Reckon 2015 R2 and later" clear: the
// supplier credit PI2002C reaches Reckon without its 12.00 GST.
RunRecord CreditWithoutGst(bool postCreditTax) {
    RunRecord record;
    record.postCreditTax = postCreditTax;
    BatchOutcome batch;
    batch.batchNumber = QStringLiteral("1001");
    ModuleOutcome& bills =
        batch.Module(QStringLiteral("FINANCIALPURCHASEINVOICES"), QStringLiteral("Purchase Invoices"));
    bills.posted = 2;
    bills.erp = bills.reckon = {605.50, 605.50};
    bills.erpLedger = {365.50, 36.55, 402.05};
    bills.acceptedLedger = {365.50, 48.55, 414.05};
    bills.differences.append({QStringLiteral("PI2002C"), true, {}, {0, -12, -12}});
    record.batches.append(batch);
    return record;
}

}  // namespace

// Payables and GST are compared as well as debits and credits: a difference
// in any of them is named in the log with the posting and the amount, with
// what to do in the words of the Configuration Settings page.
TEST(RunRecord, AMoneyDifferenceIsSaidWithThePostingAndWhatToDo) {
    struct Case {
        bool postCreditTax;
        const char* advice;
    };
    for (const Case& c :
         {Case{
              false,
              "  What to do: Supplier credits go to Reckon without their GST while \"Reckon 2015 R2 and "
              "later\" "
              "is clear on Configuration Settings. If your Reckon is 2015 R2 or later, tick it so that later "
              "credits carry their GST, and add the missing GST to PI2002C in Reckon."},
          Case{true,
               "  What to do: Compare PI2002C in Reckon with the batch and correct it there; tarvolaqb "
               "RECONCILE lists what the company file holds."}}) {
        SCOPED_TRACE(c.postCreditTax ? "box set" : "box clear");
        const RunRecord record = CreditWithoutGst(c.postCreditTax);
        const ModuleOutcome& bills = record.batches.first().modules.first();
        EXPECT_FALSE(bills.TotalsDiffer()) << "debits and credits balance";
        EXPECT_TRUE(bills.ControlTotalsDiffer());
        const QStringList lines = OutcomeLines::BatchLines(record.batches.first(), record.postCreditTax);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1],
                  QStringLiteral("Control totals differ for Batch No: 1001 Purchase Invoices: not "
                                 "explained GST -12.00, payables -12.00 (supplier credit PI2002C: GST "
                                 "-12.00, payables -12.00)"));
        EXPECT_EQ(lines[2], QString::fromUtf8(c.advice));
        EXPECT_TRUE(record.Summary().contains(QStringLiteral("; control totals differ in 1 module")));

        const QString html = QString::fromUtf8(RunReportHtml(record));
        EXPECT_TRUE(html.contains(QStringLiteral("Control totals differ")));
        EXPECT_FALSE(html.contains(QStringLiteral("PostPOCreditTax"))) << "a name no page shows";
        const QJsonObject json = QJsonDocument::fromJson(RunReportJson(record)).object();
        EXPECT_TRUE(json[QStringLiteral("controlTotalsDiffer")].toBool());
        EXPECT_EQ(json[QStringLiteral("exitStatus")].toInt(), 4);
        // Read back after a restart, the record still knows where money differs.
        const RunRecord back = RunRecordFromJson(RunReportJson(record));
        EXPECT_TRUE(back.ControlTotalsDiffer());
        EXPECT_EQ(DifferenceNote(back), DifferenceNote(record));
        // The alert carries the same lines.
        const QString alert = AlertBody(record);
        EXPECT_TRUE(alert.contains(lines[1])) << alert.toStdString();
        EXPECT_TRUE(alert.contains(lines[2]));
        EXPECT_TRUE(alert.contains(QStringLiteral("completed with differences (exit status 4)")));
    }
}

// A scheduler tells a money difference from a clean run and from a failure:
// 4 when every batch went through with a difference, 3 and 1 as before.
TEST(RunRecord, ExitStatusOfAMoneyDifference) {
    RunRecord record = CreditWithoutGst(false);
    EXPECT_EQ(record.ExitStatus(), 4);
    EXPECT_EQ(record.OutcomeText(), QStringLiteral("completed with differences"));
    record.batches.first().modules.first().acceptedLedger = record.batches.first().modules.first().erpLedger;
    EXPECT_EQ(record.ExitStatus(), 0) << "the totals balance again";
    record = CreditWithoutGst(false);
    BatchOutcome failed;
    failed.status = BatchStatus::Failed;
    record.batches.append(failed);
    EXPECT_EQ(record.ExitStatus(), 3);
    EXPECT_EQ(record.OutcomeText(), QStringLiteral("completed with failures"));
    record.Stop(RunStopCause::Error, QStringLiteral("gone"));
    EXPECT_EQ(record.ExitStatus(), 1);
}

// Why a batch stayed in Pending, in a few words for the Process page, comes
// back with the rest after a restart.
TEST(RunReport, TheShortReasonOfAHeldBatchReadsBack) {
    RunRecord record = StoppedRecord();
    record.batches[1].pendingWhy = QStringLiteral("held by its pre-flight problems, nothing posted");
    EXPECT_EQ(RunRecordFromJson(RunReportJson(record)).batches[1].pendingWhy, record.batches[1].pendingWhy);
}

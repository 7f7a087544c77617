/*
 * Checks that DescribeRunOutcome and CompletionText turn one RunRecord into the Process page's
 * line and the completion box's text. The helper Batch builds a BatchOutcome for a given status,
 * and seven records cover a stopped run, a held batch, an unwritable result file, a failed batch,
 * clean runs of two batches and of one, and control totals that differ. Each record is checked
 * against its expected page line and box text, and the page's failed flag must match
 * RunNeedsALook.
 */
#include <gtest/gtest.h>

#include "app/RunOutcomeText.h"
#include "report/RunRecord.h"

using namespace tarvolaqb;

namespace {

// The file name comes from the number, e.g. "7" gives "TVL_7.dat". A problem is added only when
// one is given, and a batch left in Pending gets no result file.
BatchOutcome Batch(const char* number, BatchStatus status, const QString& problem = {},
                   const QString& why = {}) {
    BatchOutcome batch;
    batch.batchNumber = QString::fromLatin1(number);
    batch.fileName = QStringLiteral("TVL_%1.dat").arg(batch.batchNumber);
    batch.status = status;
    if (!problem.isEmpty()) batch.problems.append(problem);
    batch.pendingWhy = why;
    // The two rejections become "(Inventory: 2 postings rejected)" on the page, and the result
    // file is what lets the page say the rejected rows went back to Tarvola.
    if (status == BatchStatus::Failed) {
        batch.Module(QStringLiteral("FINANCIALINVENTORY"), QStringLiteral("Inventory")).rejected = 2;
        batch.resultFile = QStringLiteral("/out/") + batch.fileName;
    }
    if (status == BatchStatus::Succeeded) batch.resultFile = QStringLiteral("/out/") + batch.fileName;
    return batch;
}

}  // namespace

// The Process page's line and the completion box, read from the run record:
// a batch left in Pending or a run that stopped is never called a success,
// the rejected rows are said to have gone back only when a result file took
// them, and counts agree in number with their nouns.
TEST(RunOutcomeText, PageAndBoxSayWhatTheRecordSays) {
    const QString held = QStringLiteral(
        "Batch No: 1002 was left in Pending because of its pre-flight problems; nothing of it was posted");
    const QString heldWhy = QStringLiteral("held by its pre-flight problems, nothing posted");
    const QString unwritable = QStringLiteral("The result file /out/TVL_1001.dat could not be written");
    RunRecord stopped;
    stopped.batches = {Batch("1001", BatchStatus::Succeeded),
                       Batch("1002", BatchStatus::LeftInPending, held, heldWhy)};
    // The stop's reason appears in both texts: after "The run stopped:" on the page and in
    // parentheses after "Processing stopped" in the box.
    stopped.Stop(RunStopCause::ConnectionLost, QStringLiteral("the company file could no longer be reached"));
    // The page names each file not taken, while the box only counts them ("1 batch file not
    // taken").
    stopped.notTaken = {QStringLiteral("TVL_1003.dat")};
    RunRecord skipped;
    skipped.batches = {Batch("1001", BatchStatus::Succeeded),
                       Batch("1002", BatchStatus::LeftInPending, held, heldWhy),
                       Batch("1003", BatchStatus::Succeeded)};
    RunRecord noResult;
    // The processed folder is set so that a path is available to leak; the loop checks that the
    // page never names "/out".
    noResult.processedFolder = QStringLiteral("/out");
    noResult.batches = {Batch("1001", BatchStatus::LeftInPending, unwritable,
                              QStringLiteral("its result file could not be written"))};
    RunRecord failed;
    failed.processedFolder = QStringLiteral("/out");
    failed.batches = {Batch("7", BatchStatus::Failed)};
    RunRecord clean;
    clean.batches = {Batch("1001", BatchStatus::Succeeded), Batch("1002", BatchStatus::Succeeded)};
    RunRecord one;
    one.batches = {Batch("1001", BatchStatus::Succeeded)};
    // The supplier credit went without its GST: every batch succeeded, yet the books differ.
    RunRecord differs;
    differs.batches = {Batch("1001", BatchStatus::Succeeded)};
    ModuleOutcome& bills = differs.batches[0].Module(QStringLiteral("FINANCIALPURCHASEINVOICES"),
                                                     QStringLiteral("Purchase Invoices"));
    // The differences are ERP minus Reckon: GST 36.55 - 48.55 = -12.00 and payables 402.05 -
    // 414.05 = -12.00, matching the credit's {0, -12, -12} and the "-12.00" figures in the
    // expected text.
    bills.erpLedger = {365.50, 36.55, 402.05};
    bills.acceptedLedger = {365.50, 48.55, 414.05};
    bills.differences.append({QStringLiteral("PI2002C"), true, {}, {0, -12, -12}});
    const QString difference = QStringLiteral(
        "Control totals differ (ERP minus Reckon): Batch No 1001 Purchase Invoices: GST -12.00, payables "
        "-12.00 (supplier credit PI2002C: GST -12.00, payables -12.00)");

    // Each case pairs a record with its expected page summary and its box text when a run report
    // can be offered.
    const struct {
        const char* name;
        const RunRecord& record;
        QString page;
        QString box;
    } cases[] = {
        {"stopped", stopped,
         QStringLiteral(
             "The run stopped: the company file could no longer be reached. 1 of 2 batches left in "
             "Pending: Batch No 1002 (held by its pre-flight problems, nothing posted). Not taken: "
             "TVL_1003.dat."),
         QStringLiteral(
             "Processing stopped (the company file could no longer be reached): 1 of 2 batches left "
             "in Pending, 1 batch file not taken, see the run report")},
        {"skipped", skipped,
         QStringLiteral("1 of 3 batches left in Pending: Batch No 1002 (held by its pre-flight problems, "
                        "nothing posted)."),
         QStringLiteral("Processing Completed: 1 of 3 batches left in Pending, see the run report")},
        {"no result file", noResult,
         QStringLiteral(
             "1 of 1 batch left in Pending: Batch No 1001 (its result file could not be written)."),
         QStringLiteral("Processing Completed: 1 of 1 batch left in Pending, see the run report")},
        {"failed", failed,
         QStringLiteral(
             "1 of 1 batch failed: Batch No 7 (Inventory: 2 postings rejected). The rejected rows went back "
             "to Tarvola in the result files."),
         QStringLiteral("Processing Completed: 1 of 1 batch failed, see the run report")},
        {"clean", clean, QStringLiteral("All 2 batches succeeded."), QStringLiteral("Processing Completed")},
        {"one", one, QStringLiteral("Batch No 1001 succeeded."), QStringLiteral("Processing Completed")},
        {"control totals differ", differs,
         QStringLiteral("Batch No 1001 succeeded. ") + difference + QLatin1Char('.'),
         QStringLiteral("Processing Completed: ") + difference + QStringLiteral(", see the run report")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOutcomeText page = DescribeRunOutcome(c.record);
        EXPECT_EQ(page.summary, c.page);
        // The page's failed flag is not listed per case; it must simply agree with RunNeedsALook
        // for the same record.
        EXPECT_EQ(page.failed, RunNeedsALook(c.record));
        // The report link names the folders and files: the page names no path.
        EXPECT_FALSE(page.summary.contains(QStringLiteral("/out")));
        EXPECT_EQ(CompletionText(c.record, true), c.box);
    }
    // With false as the second argument, the box sends the user to the Process page instead of the
    // run report.
    EXPECT_EQ(CompletionText(failed, false),
              QStringLiteral("Processing Completed: 1 of 1 batch failed, see the Process page"));
    // A record with no batches yields no summary at all.
    EXPECT_TRUE(DescribeRunOutcome(RunRecord()).summary.isEmpty());
}

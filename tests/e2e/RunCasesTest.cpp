#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "LinkFolder.h"
#include "Postings.h"
#include "core/ModuleCatalogue.h"
#include "engine/PostingFlows.h"
#include "engine/ResultFile.h"
#include "store/staging/RowStatus.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

QString Joined(const RunOutcome& outcome) {
    return outcome.log.join(QLatin1Char('\n'));
}

}  // namespace

// One posting of every module in one batch: 17 journal entries, a bill, a vendor.
TEST(RunCases, EveryModuleIsPosted) {
    LinkFolder folder;
    BatchBuilder batch;
    double id = 100;
    for (const ModuleInfo& module : Modules()) {
        const QString table = QLatin1String(module.tableName);
        if (table == kInvoices || table == kSuppliers) continue;
        batch.Add(table, JournalRow(table, ++id, QStringLiteral("K1"), Day(3), 10.25));
    }
    batch.Add(kSuppliers, Supplier(++id, QStringLiteral("New Supplier")));
    batch.Add(kInvoices, InvoiceLine(++id, QStringLiteral("B1"), Day(3), 50, QStringLiteral("New Supplier")));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);

    const RunOutcome outcome = folder.RunBackground();
    EXPECT_EQ(outcome.exitCode, 0) << Joined(outcome).toStdString();
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 17);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_TRUE(folder.VendorNames().contains(QStringLiteral("New Supplier")));
    EXPECT_EQ(folder.HistoryRowCount(), 18);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
}

// Suppliers are posted before purchase invoices whatever the batch's own
// table order, so a bill for a new supplier finds its vendor; a supplier
// met again is modified, not added twice.
TEST(RunCases, SuppliersFirstThenModified) {
    LinkFolder folder;
    BatchBuilder first;
    first.Add(kInvoices, InvoiceLine(1, QStringLiteral("B1"), Day(3), 50, QStringLiteral("Zed Ltd")));
    first.Add(kSuppliers, Supplier(2, QStringLiteral("Zed Ltd"), QStringLiteral("111")));
    folder.AddBatch(QStringLiteral("A_1.dat"), first);
    BatchBuilder second;
    second.Add(kSuppliers, Supplier(3, QStringLiteral("Zed Ltd"), QStringLiteral("222")));
    folder.AddBatch(QStringLiteral("A_2.dat"), second);

    const RunOutcome outcome = folder.RunBackground();
    EXPECT_EQ(outcome.exitCode, 0) << Joined(outcome).toStdString();
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.Result(QStringLiteral("A_2.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.VendorNames(), (QStringList{QStringLiteral("TarvolaAP"), QStringLiteral("Zed Ltd")}));
    // Suppliers leave no posting history.
    EXPECT_EQ(folder.HistoryRowCount(), 1);
}

// B1, B1, B2C: one bill of two lines and one vendor credit; a lower-case c
// is a credit too.
TEST(RunCases, InvoiceBatchNumbersGroupLinesIntoBillsAndCredits) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(kInvoices, InvoiceLine(1, QStringLiteral("B1"), Day(3), 50));
    batch.Add(kInvoices, InvoiceLine(2, QStringLiteral("B1"), Day(3), 25));
    batch.Add(kInvoices, InvoiceLine(3, QStringLiteral("B2C"), Day(3), -20));
    batch.Add(kInvoices, InvoiceLine(4, QStringLiteral("B3c"), Day(3), -5));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);
    folder.RunBackground();
    EXPECT_EQ(folder.TransactionRefs(QStringLiteral("Bill")).size(), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 2);
    EXPECT_EQ(folder.HistoryRowCount(), 3);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
}

// Records before the cutover are not posted; the cutover day itself is. An
// invoice whose last line precedes the cutover is still sent with its
// eligible lines and never merged into the next invoice.
TEST(RunCases, CutoverLeavesOutEarlierRecordsOnly) {
    LinkFolder folder;
    const QDate before = kCutover.addDays(-1);
    BatchBuilder batch;
    batch.Add(kInvoices, InvoiceLine(1, QStringLiteral("B1"), before, 50));
    batch.Add(kInvoices, InvoiceLine(2, QStringLiteral("B2"), kCutover, 30));
    batch.Add(kInvoices, InvoiceLine(3, QStringLiteral("B2"), before, 99));
    batch.Add(kInvoices, InvoiceLine(4, QStringLiteral("B3"), kCutover, 10));
    batch.Add(kInventory, JournalRow(kInventory, 5, QStringLiteral("OLD"), before, 12));
    batch.Add(kInventory, JournalRow(kInventory, 6, QStringLiteral("NEW"), kCutover, 12));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);

    const RunOutcome outcome = folder.RunBackground();
    EXPECT_EQ(outcome.exitCode, 0) << Joined(outcome).toStdString();
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 2);  // B2 (its first line) and B3
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
    EXPECT_EQ(folder.HistoryRowCount(), 3);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
}

// One sales invoice under two tax codes is two postings: sent, recorded and
// given statuses separately.
TEST(RunCases, SalesInvoicesSplitByTaxCode) {
    LinkFolder folder({{"accounts", QJsonArray{QJsonArray{"1300", "Inventory", "OtherCurrentAsset", ""},
                                               QJsonArray{"5000", "Cost of Sales", "CostOfGoodsSold", ""},
                                               QJsonArray{"9990", "Stock Write-off", "Expense", ""}}}});
    QVariantMap gst = JournalRow(kSalesInvoices, 1, QStringLiteral("INV1"), Day(4), 100);
    QVariantMap fre =
        JournalRow(kSalesInvoices, 2, QStringLiteral("INV1"), Day(4), 40, QStringLiteral("9990"));
    fre.insert(QStringLiteral("TAXCODE"), QStringLiteral("FRE"));
    BatchBuilder batch;
    batch.Add(kSalesInvoices, gst).Add(kSalesInvoices, fre);
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);

    folder.RunBackground();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
    EXPECT_EQ(folder.Statuses(kSalesInvoices), (QStringList{QString(), kTransactionInvalid}));
    const BatchResult result = folder.Result(QStringLiteral("A_1.dat"));
    EXPECT_EQ(result.status, kBatchFailed);
    EXPECT_EQ(result.rejectedIds.value(kSalesInvoices), (QList<double>{2}));
}

// A rejection fails its own batch only; the batch after it succeeds.
TEST(RunCases, ARejectionFailsOnlyItsBatch) {
    LinkFolder folder;
    BatchBuilder bad;
    bad.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10, QStringLiteral("9990")));
    bad.Add(kInventory, JournalRow(kInventory, 2, QStringLiteral("W2"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_1.dat"), bad);
    BatchBuilder good;
    good.Add(kInventory, JournalRow(kInventory, 3, QStringLiteral("W3"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_2.dat"), good);

    folder.RunBackground();
    const BatchResult first = folder.Result(QStringLiteral("A_1.dat"));
    EXPECT_EQ(first.status, kBatchFailed);
    EXPECT_EQ(first.rejectedIds.value(kInventory), (QList<double>{1}));
    ASSERT_EQ(first.rejectedMessages.value(kInventory).size(), 1);
    EXPECT_FALSE(first.rejectedMessages.value(kInventory).first().isEmpty());
    const BatchResult second = folder.Result(QStringLiteral("A_2.dat"));
    EXPECT_EQ(second.status, kBatchSucceeded);
    EXPECT_EQ(second.RejectedRowCount(), 0);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 2);
}

// A batch already in History is reported and its pending copy set aside
// unread in History under a name of its own (not deleted: it may be a
// corrected batch); the next batch is processed as usual.
TEST(RunCases, ABatchAlreadyInHistoryIsSkippedAndSetAside) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);
    ASSERT_TRUE(QFile::copy(folder.Pending() + QStringLiteral("A_1.dat"),
                            folder.History() + QStringLiteral("A_1.dat")));
    folder.AddBatch(QStringLiteral("A_2.dat"), batch);

    const RunOutcome outcome = folder.RunBackground();
    EXPECT_TRUE(
        outcome.log.contains(QStringLiteral("Batch No: 1 has already been processed and will be skipped")))
        << Joined(outcome).toStdString();
    EXPECT_FALSE(outcome.log.contains(QStringLiteral("Processing Batch No: 1")));
    EXPECT_TRUE(outcome.log.contains(QStringLiteral("Processing Batch No: 2")));
    EXPECT_EQ(folder.PendingFiles(), QStringList());
    EXPECT_EQ(folder.HistoryFiles().filter(QStringLiteral("A_1.dat.arrived-")).size(), 1);
    EXPECT_EQ(outcome.exitCode, 3) << "a batch was not taken";
    EXPECT_FALSE(folder.Result(QStringLiteral("A_1.dat")).exists);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
}

// Only credit terms: nothing to post, still a result and a move to History.
TEST(RunCases, ABatchOfOnlyCreditTermsStillFinishes) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(QStringLiteral("CREDITTERMS"), {{QStringLiteral("CREDITTERM"), QStringLiteral("30DAYS")},
                                              {QStringLiteral("DESCRIPTION"), QStringLiteral("30 days")}});
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);
    folder.RunBackground();
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.HistoryFiles(), QStringList{QStringLiteral("A_1.dat")});
}

// Without History the folder is made. A name without an underscore or in
// capitals moves under its own name. (Without the Processed folder the batch
// stays pending: see the unattended-run tests.)
TEST(RunCases, MissingHistoryAndUnusualNames) {
    LinkFolder folder;
    ASSERT_TRUE(QDir(folder.History()).removeRecursively());
    BatchBuilder batch;
    batch.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("1234.dat"), batch);
    folder.AddBatch(QStringLiteral("ABC_9.DAT"), batch);
    const RunOutcome outcome = folder.RunBackground();
    EXPECT_EQ(outcome.exitCode, 0) << Joined(outcome).toStdString();
    EXPECT_EQ(folder.PendingFiles(), QStringList());
    EXPECT_EQ(folder.HistoryFiles(), (QStringList{QStringLiteral("1234.dat"), QStringLiteral("ABC_9.DAT")}));
    EXPECT_EQ(folder.Result(QStringLiteral("_1234.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.Result(QStringLiteral("ABC_9.dat")).status, kBatchSucceeded);

    // A second run finds nothing to do.
    const RunOutcome again = folder.RunBackground();
    EXPECT_TRUE(again.log.contains(QStringLiteral("No accounting batch files were processed")));
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
}

TEST(RunCases, TheResultFileKeepsThePrefixNumberName) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("1234.dat"), batch);
    folder.RunBackground();
    EXPECT_EQ(folder.Result(QStringLiteral("_1234.dat")).status, kBatchSucceeded);
}

// The same batch taken again (removed from History, copied back to Pending)
// posts nothing twice: each posting is reported "Record exists in Reckon",
// and the batch still succeeds with no rejected rows.
TEST(RunCases, ASecondRunOfTheSameBatchPostsNothingTwice) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(kInvoices, InvoiceLine(1, QStringLiteral("B1"), Day(3), 50));
    batch.Add(kInventory, JournalRow(kInventory, 2, QStringLiteral("W1"), Day(5), 10));
    batch.Add(kSalesInvoices, JournalRow(kSalesInvoices, 3, QStringLiteral("INV1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);
    folder.RunBackground();
    ASSERT_TRUE(QFile::rename(folder.History() + QStringLiteral("A_1.dat"),
                              folder.Pending() + QStringLiteral("A_1.dat")));

    const RunOutcome again = folder.RunBackground();
    EXPECT_EQ(again.exitCode, 0) << Joined(again).toStdString();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 2);
    EXPECT_EQ(folder.Statuses(kInventory), QStringList{kReadyToSend});
    EXPECT_EQ(folder.Statuses(kInvoices), QStringList{kReadyToSend});
    const BatchResult result = folder.Result(QStringLiteral("A_1.dat"));
    EXPECT_EQ(result.status, kBatchSucceeded);
    EXPECT_EQ(result.RejectedRowCount(), 0);
}

// The background log's shape: an empty Pending folder (start, nothing
// processed, end, the run's summary), and a run stopped by a pre-run check
// (terms mapped to nothing), which also exits with 1.
TEST(RunCases, BackgroundLogOfAnEmptyRunAndOfAStoppedRun) {
    LinkFolder empty;
    const RunOutcome nothing = empty.RunBackground();
    ASSERT_EQ(nothing.log.size(), 4) << Joined(nothing).toStdString();
    EXPECT_EQ(nothing.log[1], QStringLiteral("No accounting batch files were processed"));
    EXPECT_EQ(nothing.log[3],
              QStringLiteral("Run completed: 0 batches: 0 succeeded, 0 failed, 0 left in Pending; 0 "
                             "postings posted, 0 already in the company file, 0 rejected; 0 rows "
                             "rejected"));
    EXPECT_EQ(nothing.exitCode, 0);

    LinkFolder unmapped({{"terms", QJsonArray{QJsonArray{"30DAYS", ""}}}});
    BatchBuilder batch;
    batch.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10));
    unmapped.AddBatch(QStringLiteral("A_1.dat"), batch);
    const RunOutcome stopped = unmapped.RunBackground();
    EXPECT_EQ(stopped.log[stopped.log.size() - 2],
              QStringLiteral("Error: Please map Terms before processing"));
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(unmapped.PendingFiles(), QStringList{QStringLiteral("A_1.dat")});
}

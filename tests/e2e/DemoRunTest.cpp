#include <gtest/gtest.h>

#include <QFile>

#include "LinkFolder.h"
#include "RequestLog.h"
#include "ScopedEnvironment.h"
#include "engine/PostingFlows.h"
#include "engine/ResultFile.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

// The demo's three batches in one unattended run: every module posted, the
// rejected write-off returned to the ERP, nothing left pending, and a company
// file whose trial balance nets to zero.
TEST(DemoRun, PostsTheDemoBatchesAndReturnsExactlyTheRejectedRows) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    const RunOutcome outcome = folder.RunBackground();
    // The write-off fails batch 1002: the run completed, with a failure.
    EXPECT_EQ(outcome.exitCode, 3) << outcome.log.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(folder.PendingFiles(), QStringList());
    EXPECT_EQ(folder.HistoryFiles(),
              (QStringList{QStringLiteral("TVL_1001.dat"), QStringLiteral("TVL_1002.dat"),
                           QStringLiteral("TVL_1003.dat")}));
    EXPECT_EQ(folder.Result(QStringLiteral("TVL_1001.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.Result(QStringLiteral("TVL_1003.dat")).status, kBatchSucceeded);
    const BatchResult failed = folder.Result(QStringLiteral("TVL_1002.dat"));
    EXPECT_EQ(failed.status, kBatchFailed);
    EXPECT_EQ(failed.RejectedRowCount(), 2);
    EXPECT_EQ(failed.rejectedIds.value(QStringLiteral("FINANCIALINVENTORY")), (QList<double>{12401, 12402}));

    EXPECT_EQ(folder.VendorNames(),
              (QStringList{QStringLiteral("Acme Supplies Ltd"), QStringLiteral("Baker & Sons"),
                           QStringLiteral("TarvolaAP")}));
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    // Sales invoice (two tax codes: two entries), freight, costs, payment;
    // customer deposit and bank deposit. The write-off is rejected and the
    // assembly issue precedes the cutover.
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 7);
    EXPECT_TRUE(folder.TrialBalanceNetsToZero());
    EXPECT_EQ(folder.HistoryRowCount(), 9);

    const QStringList& log = outcome.log;
    ASSERT_GE(log.size(), 5);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Started processing at: ")));
    // The write-off batch's pre-flight finding is logged between the batch lines.
    EXPECT_EQ(
        log.filter(QStringLiteral("Processing Batch No: ")),
        (QStringList{QStringLiteral("Processing Batch No: 1001"), QStringLiteral("Processing Batch No: 1002"),
                     QStringLiteral("Processing Batch No: 1003")}));
    EXPECT_TRUE(log[log.size() - 2].startsWith(QStringLiteral("Processing Completed at: ")));
    EXPECT_TRUE(log.last().startsWith(
        QStringLiteral("Run completed with failures: 3 batches: 2 succeeded, 1 failed")));
}

// The bills, vendor credits and journal entries the demo batches send, byte
// for byte as the package receives them, against the copy kept with the
// tests. A change in how a posting becomes a request shows here first; what
// was sent instead is written beside the build for a diff.
TEST(DemoRun, SendsTheDemoPostingsAsTheKeptRequests) {
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    const QString logPath = folder.Folder() + QStringLiteral("requests.log");
    {
        const ScopedEnvironment log("TARVOLAQB_SANDBOX_REQUEST_LOG", logPath);
        folder.RunBackground();
    }
    const QString sent = PostingAddRequests(logPath);
    QFile kept(QStringLiteral(TARVOLAQB_SOURCE_DIR "/tests/e2e/data/demo-posting-requests.xml"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(kept.readAll());
    if (sent != expected) {
        QFile actual(QStringLiteral(TARVOLAQB_BINARY_DIR "/demo-posting-requests.sent.xml"));
        if (actual.open(QIODevice::WriteOnly)) actual.write(sent.toUtf8());
    }
    EXPECT_EQ(sent.count(QStringLiteral("</QBXMLMsgsRq>")), 10)
        << "the nine postings and the write-off the package refuses";
    EXPECT_EQ(sent, expected);
}

#include <gtest/gtest.h>

#include <QFile>

#include "LinkFolder.h"
#include "Postings.h"
#include "RequestLog.h"
#include "engine/PostingFlows.h"
#include "engine/ResultFile.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

// A small batch of five postings, each its own request: a new supplier, a
// bill and a vendor credit for the link's own vendor, two journals.
BatchBuilder SmallBatch() {
    BatchBuilder batch;
    batch.Add(kSuppliers, Supplier(1, QStringLiteral("Solo Supplies")));
    batch.Add(kInvoices, InvoiceLine(2, QStringLiteral("B1"), Day(3), 40, QStringLiteral("TarvolaAP")));
    batch.Add(kInvoices, InvoiceLine(3, QStringLiteral("B1"), Day(3), 10, QStringLiteral("TarvolaAP")));
    batch.Add(kInvoices, InvoiceLine(4, QStringLiteral("B2C"), Day(3), -15, QStringLiteral("TarvolaAP")));
    batch.Add(kInventory, JournalRow(kInventory, 5, QStringLiteral("W1"), Day(4), 12.5));
    batch.Add(kPayments, JournalRow(kPayments, 6, QStringLiteral("P1"), Day(4), 99, QStringLiteral("1100"),
                                    QStringLiteral("1200")));
    return batch;
}

// The postings of SmallBatch in the order they are sent, with their table
// and their staged row ids.
struct Posting {
    QString table;
    QString request;  // the add or modify request that carries it
    QList<double> ids;
};
// Suppliers first, then the modules in catalogue order.
const QList<Posting> kPostings = {
    {kSuppliers, QStringLiteral("VendorAdd"), {1}},       {kPayments, QStringLiteral("JournalEntryAdd"), {6}},
    {kInventory, QStringLiteral("JournalEntryAdd"), {5}}, {kInvoices, QStringLiteral("BillAdd"), {2, 3}},
    {kInvoices, QStringLiteral("VendorCreditAdd"), {4}},
};

}  // namespace

// A processor failure at the request of each posting marks exactly that
// posting "Transaction Invalid" with the processor's message and fails the
// batch; every other posting is posted once.
TEST(Faults, AProcessorFailureRejectsExactlyThePostingItHit) {
    const QStringList requests = BaselineRequests(SmallBatch());

    int checked = 0;
    int posting = 0;
    for (int n = 1; n <= requests.size(); ++n) {
        if (!requests[n - 1].endsWith(QLatin1String("Add"))) continue;
        ASSERT_LT(posting, kPostings.size()) << requests.join(QLatin1Char(',')).toStdString();
        const Posting& hit = kPostings[posting++];
        ASSERT_EQ(requests[n - 1], hit.request);
        SCOPED_TRACE(QStringLiteral("request %1 (%2)").arg(n).arg(hit.request).toStdString());

        LinkFolder folder;
        folder.AddBatch(QStringLiteral("F_1.dat"), SmallBatch());
        const QString message = QStringLiteral("Processor lost request %1").arg(n);
        folder.RunBackground(QStringLiteral("%1:fail:%2").arg(n).arg(message));

        const BatchResult result = folder.Result(QStringLiteral("F_1.dat"));
        EXPECT_EQ(result.status, kBatchFailed);
        EXPECT_EQ(result.RejectedRowCount(), hit.ids.size());
        EXPECT_EQ(result.rejectedIds.value(hit.table), hit.ids);
        for (const QString& text : result.rejectedMessages.value(hit.table)) EXPECT_EQ(text, message);

        const bool vendorHit = hit.request == QLatin1String("VendorAdd");
        EXPECT_EQ(folder.VendorNames().contains(QStringLiteral("Solo Supplies")), !vendorHit);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")),
                  hit.request == QLatin1String("BillAdd") ? 0 : 1);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")),
                  hit.request == QLatin1String("VendorCreditAdd") ? 0 : 1);
        EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")),
                  hit.request == QLatin1String("JournalEntryAdd") ? 1 : 2);
        EXPECT_EQ(folder.HistoryRowCount(), vendorHit ? 4 : 3);
        ++checked;
    }
    EXPECT_EQ(checked, kPostings.size());
}

// A journal the package finds not in balance is rejected like any other, and
// the request that was sent is kept in "log1.txt" for support.
TEST(Faults, AJournalNotInBalanceLeavesItsRequestInLog1) {
    const auto batch = [] {
        BatchBuilder b;
        b.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(4), 12.5));
        return b;
    };
    const qsizetype add = BaselineRequests(batch()).indexOf(QStringLiteral("JournalEntryAdd"));
    ASSERT_GE(add, 0);

    LinkFolder folder;
    folder.AddBatch(QStringLiteral("F_1.dat"), batch());
    folder.RunBackground(QStringLiteral("%1:3180:%2").arg(add + 1).arg(kJournalNotInBalance));
    const BatchResult result = folder.Result(QStringLiteral("F_1.dat"));
    EXPECT_EQ(result.status, kBatchFailed);
    EXPECT_EQ(result.rejectedMessages.value(kInventory), QStringList{kJournalNotInBalance});
    QFile log1(folder.Folder() + QStringLiteral("log1.txt"));
    ASSERT_TRUE(log1.open(QIODevice::ReadOnly));
    const QByteArray request = log1.readAll();
    EXPECT_TRUE(request.contains("<JournalEntryAddRq")) << request.left(300).toStdString();
    EXPECT_TRUE(request.contains("Source: W1 ")) << request.left(300).toStdString();
}

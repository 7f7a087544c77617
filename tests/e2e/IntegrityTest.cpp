// Postings are never doubled and never dropped unreported: postings without
// ids or dates, and the check of what the company file already holds.
#include <gtest/gtest.h>

#include <QFile>

#include "LinkFolder.h"
#include "Postings.h"
#include "core/ModuleCatalogue.h"
#include "engine/Link.h"
#include "engine/PostingFlows.h"
#include "engine/ResultFile.h"
#include "store/staging/RowStatus.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

QString Joined(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

void TakeBatchAgain(const LinkFolder& folder, const QString& fileName) {
    ASSERT_TRUE(QFile::rename(folder.History() + fileName, folder.Pending() + fileName));
}

QVariantMap WithoutId(QVariantMap row) {
    row.insert(QStringLiteral("SYSUNIQUEID"), QVariant());
    return row;
}

// The requests of one run that ask the company file which transactions of a
// kind it holds, from the sandbox's own request log.
QStringList ExistenceQueries(const LinkFolder& folder) {
    const QString logPath = folder.Folder() + QStringLiteral("requests.log");
    QFile::remove(logPath);
    qputenv("TARVOLAQB_SANDBOX_REQUEST_LOG", logPath.toUtf8());
    folder.RunBackground();
    qunsetenv("TARVOLAQB_SANDBOX_REQUEST_LOG");
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) return {QStringLiteral("no request log")};
    QStringList queries;
    for (const QString& document : QString::fromUtf8(log.readAll()).split(QStringLiteral("<?xml")))
        for (const char* kind : {"<BillQueryRq", "<VendorCreditQueryRq", "<JournalEntryQueryRq"})
            if (document.contains(QLatin1String(kind))) queries.append(document);
    return queries;
}

QStringList Texts(const QVariantList& values) {
    QStringList texts;
    for (const QVariant& value : values) texts.append(value.toString());
    return texts;
}

}  // namespace

// Postings whose SYSUNIQUEIDs are all null are recorded under the id 0, so
// the batch taken again finds them and posts nothing twice.
TEST(Integrity, PostingsWithoutIdsArePostedOnce) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(kInventory, WithoutId(JournalRow(kInventory, 0, QStringLiteral("W1"), Day(5), 10)));
    batch.Add(kInventory, WithoutId(JournalRow(kInventory, 0, QStringLiteral("W2"), Day(5), 12)));
    batch.Add(kInvoices, WithoutId(InvoiceLine(0, QStringLiteral("B1"), Day(3), 50)));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);
    const RunOutcome first = folder.RunBackground();
    ASSERT_EQ(first.exitCode, 0) << Joined(first.log).toStdString();
    EXPECT_EQ(folder.StagedValues(QStringLiteral("FINANCIALHISTORY"), QStringLiteral("TARVOLAID")),
              (QVariantList{0.0, 0.0, 0.0}));

    TakeBatchAgain(folder, QStringLiteral("A_1.dat"));
    const RunOutcome again = folder.RunBackground();
    EXPECT_EQ(again.exitCode, 0) << Joined(again.log).toStdString();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 2);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.HistoryRowCount(), 3);
    for (const QString& table : {kInventory, kInvoices})
        for (const QString& message : Texts(folder.StagedValues(table, QStringLiteral("TRANSACTIONMESSAGE"))))
            EXPECT_EQ(message, kRecordExists) << table.toStdString();
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
}

// A posting without a transaction date is rejected like any other: on the
// grid, on its rows and in the result file, and the batch fails. Every flow
// that reads a date: each journal module, bills and vendor credits (one
// undated line is enough to hold the whole invoice back).
TEST(Integrity, PostingsWithoutADateAreRejected) {
    LinkFolder folder;
    BatchBuilder batch;
    QStringList journalModules;
    double id = 0;
    for (const ModuleInfo& module : Modules()) {
        const QString table = QLatin1String(module.tableName);
        if (table == kInvoices || table == kSuppliers) continue;
        journalModules.append(table);
        batch.Add(table, JournalRow(table, ++id, QStringLiteral("U1"), QDate(), 10));
    }
    batch.Add(kInventory, JournalRow(kInventory, ++id, QStringLiteral("U1"), Day(5), 10));
    batch.Add(kInvoices, InvoiceLine(++id, QStringLiteral("B1"), Day(3), 50));
    batch.Add(kInvoices, InvoiceLine(++id, QStringLiteral("B1"), QDate(), 20));
    batch.Add(kInvoices, InvoiceLine(++id, QStringLiteral("B2C"), QDate(), -20));
    batch.Add(kInvoices, InvoiceLine(++id, QStringLiteral("B3"), Day(3), 30));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);

    RecordingUserInterface ui;
    ASSERT_TRUE(folder.RunInteractive(ui)) << Joined(ui.MessageTexts()).toStdString();
    const BatchResult result = folder.Result(QStringLiteral("A_1.dat"));
    EXPECT_EQ(result.status, kBatchFailed);
    for (const QString& table : journalModules)
        EXPECT_EQ(result.rejectedMessages.value(table), QStringList{kTransactionDateMissing})
            << table.toStdString();
    EXPECT_EQ(result.rejectedMessages.value(kInvoices), QStringList(3, kTransactionDateMissing));
    // The dated inventory posting with the same key and the dated bill still go.
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
    EXPECT_EQ(folder.TransactionRefs(QStringLiteral("Bill")), QStringList{QStringLiteral("S-B3")});
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 0);

    // Grid rows follow the batch's modules; each undated posting is an error there.
    int errors = 0;
    for (int row = 0; row < ui.progressRows.size(); ++row)
        errors += ui.Cell(row, ProgressColumn::ErrorCount).toInt();
    EXPECT_EQ(errors, journalModules.size() + 2);
}

// A batch whose postings the history does not know asks the company file
// nothing; taken again, only the ids the history holds are asked about, a
// few per request, never every transaction since a date.
TEST(Integrity, TheExistenceCheckAsksOnlyAboutRecordedIds) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(kInvoices, InvoiceLine(1, QStringLiteral("B1"), Day(3), 50));
    batch.Add(kInvoices, InvoiceLine(2, QStringLiteral("B2C"), Day(3), -5));
    batch.Add(kInventory, JournalRow(kInventory, 3, QStringLiteral("W1"), Day(5), 10));
    batch.Add(kPayments, JournalRow(kPayments, 4, QStringLiteral("P1"), kCutover.addYears(-2), 10));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);
    EXPECT_EQ(ExistenceQueries(folder), QStringList());
    ASSERT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);

    TakeBatchAgain(folder, QStringLiteral("A_1.dat"));
    const QStringList queries = ExistenceQueries(folder);
    ASSERT_EQ(queries.size(), 3)
        << Joined(queries).toStdString();  // bills, then credits for what is no bill, journals
    const QStringList recorded =
        Texts(folder.StagedValues(QStringLiteral("FINANCIALHISTORY"), QStringLiteral("QUICKBOOKSID")));
    ASSERT_EQ(recorded.size(), 3) << "the payment precedes the cutover";
    for (const QString& id : recorded)
        EXPECT_TRUE(Joined(queries).contains(QStringLiteral("<TxnID>%1</TxnID>").arg(id)));
    EXPECT_FALSE(Joined(queries).contains(QLatin1String("TxnDateRangeFilter")));
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("VendorCredit")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
}

// A posting whose transaction was deleted in the company file is no longer
// posted: it is sent again and recorded again; the others are not.
TEST(Integrity, ADeletedTransactionIsSentAgain) {
    LinkFolder folder;
    BatchBuilder batch;
    batch.Add(kInvoices, InvoiceLine(1, QStringLiteral("B1"), Day(3), 50));
    batch.Add(kInventory, JournalRow(kInventory, 2, QStringLiteral("W1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);
    folder.RunBackground();
    folder.DeleteTransactions(QStringLiteral("JournalEntry"));

    TakeBatchAgain(folder, QStringLiteral("A_1.dat"));
    const RunOutcome again = folder.RunBackground();
    EXPECT_EQ(again.exitCode, 0) << Joined(again.log).toStdString();
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("Bill")), 1);
    EXPECT_EQ(folder.HistoryRowCount(), 3);
    EXPECT_EQ(folder.Statuses(kInvoices), QStringList{kReadyToSend});
    EXPECT_EQ(folder.Statuses(kInventory), QStringList{QString()});
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
}

// An index the engine refuses on the customer's staging file does not keep
// the link from starting: it is reported once, however often the settings
// reopen the database, and batches are posted as usual.
TEST(Integrity, ARefusedIndexIsReportedOnceAndTheLinkWorks) {
    LinkFolder folder;
    const QString database = folder.Folder() + QStringLiteral("ACLINK.FDB");
    {
        StagingDatabase db;
        db.Connect(database, QStringLiteral("masterkey"));
        db.Execute(QStringLiteral("DROP INDEX IX_INVENTORY_POSTING"));
        db.Execute(QStringLiteral("CREATE INDEX IX_INVENTORY_POSTING ON FINANCIALMASTER (BATCHFILENO)"));
    }
    BatchBuilder batch;
    batch.Add(kInventory, JournalRow(kInventory, 1, QStringLiteral("W1"), Day(5), 10));
    folder.AddBatch(QStringLiteral("A_1.dat"), batch);

    RecordingUserInterface ui;
    Link link(folder.Folder(), RunMode::Interactive);
    link.SetSessionPause([](int) {});
    link.SetUserInterface(&ui);
    ASSERT_TRUE(link.FormShow()) << Joined(ui.MessageTexts()).toStdString();
    link.ApplySettings();
    EXPECT_TRUE(link.ProcessBatches());
    link.FormClose();
    EXPECT_EQ(ui.MessageTexts().filter(QStringLiteral("IX_INVENTORY_POSTING")).size(), 1)
        << Joined(ui.MessageTexts()).toStdString();
    EXPECT_EQ(folder.Result(QStringLiteral("A_1.dat")).status, kBatchSucceeded);
    EXPECT_EQ(folder.CountTransactions(QStringLiteral("JournalEntry")), 1);
}

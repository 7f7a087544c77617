// Staging database figures, in one run on one copy of the delivered database
// (writes flushed as in production):
//   1. staging a 100,000-row, 25-column table in one transaction, against a
//      commit per row (measured on a sample and given per row);
//   2. with 100,000 staged rows in 5,000 postings, one posting's debit, credit
//      and posting-id queries together;
//   3. IsAlreadyPosted with 1,000,000 history rows.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "CachedTableWriter.h"
#include "core/RecordingUserInterface.h"
#include "store/staging/BatchLoader.h"
#include "store/staging/JournalQueries.h"
#include "store/staging/PostingHistory.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;

namespace {

// Sets the scale for sections 1 and 2. Splitting 100,000 rows into 5,000 postings gives 20 rows
// per posting.
constexpr int kRows = 100'000;
constexpr int kPostings = 5'000;
// The commit-per-row load is timed on this many rows and scaled up to kRows.
constexpr int kCommitSample = 2'000;
constexpr int kHistoryRows = 1'000'000;

// Sales invoice lines: 25 columns, 20 lines per posting over two tax codes.
QByteArray SalesInvoices(int rows) {
    // Every text column is built through the helper with only its length changing. The other
    // columns are spelt out in full.
    WriterTable t;
    const auto text = [](const char* name, int length) { return WriterColumn{name, 448, length}; };
    t.columns = {{"TRANSACTIONDATE", 570, 4},
                 text("INVOICENUMBER", 15),
                 text("INVOICECUSTOMER", 50),
                 text("CUSTOMERTYPE", 20),
                 text("ORDERNUMBER", 15),
                 text("INVOICETYPE", 20),
                 text("CODETYPE", 20),
                 text("LINECODE", 50),
                 text("LINEDESCRIPTION", 100),
                 text("CATEGORY", 20),
                 text("ANALYSISGROUP", 20),
                 text("WAREHOUSECODE", 20),
                 {"QUANTITY", 480, 8},
                 text("TAXCODE", 10),
                 text("DEBITCOSTCENTRECODE", 50),
                 text("CREDITCOSTCENTRECODE", 50),
                 {"FINANCIALINCOME", 580, 8, -2},
                 {"FINANCIALTAX", 580, 8, -2},
                 text("SALESPERSON", 30),
                 {"BATCHFILENO", 480, 8},
                 {"SYSDATECREATED", 510, 8},
                 {"SYSDATEMODIFIED", 510, 8},
                 text("CURRENCYCODE", 3),
                 {"EXCHANGERATE", 480, 8},
                 {"SYSUNIQUEID", 480, 8}};
    const QDateTime stamp(QDate(2021, 3, 1), QTime(10, 30));
    for (int i = 0; i < rows; ++i) {
        // The posting comes from the row's index. Row 45 falls in posting 2, gets "INV2" and
        // "SO2", and is dated 2021-03-03, because dates cycle over 28 days. The sample built with
        // kCommitSample rows also uses 20 rows per posting, giving 100 postings.
        const int posting = i / (kRows / kPostings);
        // Odd rows take GST and even rows FRE. Debit cost centres cycle through 40 to 46 by i % 7,
        // and SYSUNIQUEID is i + 1, from 1 to the row count.
        t.rows.push_back({QDate(2021, 3, 1).addDays(posting % 28),
                          QString("INV%1").arg(posting),
                          "Customer Ltd",
                          "Retail",
                          QString("SO%1").arg(posting),
                          "Invoice",
                          "Stock",
                          QString("ITEM%1").arg(i % 500),
                          "A line description of an ordinary length",
                          "CAT",
                          "GRP",
                          "MAIN",
                          2.0,
                          i % 2 ? "GST" : "FRE",
                          QString("4%1").arg(i % 7),
                          "1200",
                          "123.45",
                          "18.52",
                          "Sam",
                          1234.0,
                          stamp,
                          stamp,
                          "NZD",
                          1.0,
                          double(i + 1)});
    }
    return WriteCachedTable(t);
}

// Gives the elapsed time so far in milliseconds without stopping the timer.
double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("ACLINK.FDB");
    // Works on a copy so the delivered database is left as it is. The permissions make the copy
    // writable whatever permissions it came with.
    QFile::copy(QStringLiteral(TARVOLAQB_STAGING_DATABASE), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    StagingDatabase db;
    db.Connect(path, "masterkey");
    RecordingUserInterface ui(true);
    BatchLoader loader(db, ui);
    const QString table = "FINANCIALSALESINVOICES";

    // 1. Staging.
    const QByteArray stream = SalesInvoices(kRows);
    // The timed span covers clearing, loading the stream and copying it into staging.
    QElapsedTimer timer;
    timer.start();
    loader.ClearStagingTable(table);
    loader.LoadBatchTable(table, stream, "TVL_1.dat");
    loader.CopyToStagingTable(table);
    const double oneTransactionMs = Ms(timer);

    // The sample is loaded into a second table, so the 100,000 rows just staged stay in place for
    // section 2.
    const QByteArray sample = SalesInvoices(kCommitSample);
    loader.ClearStagingTable("FINANCIALSALESCOSTS");
    loader.LoadBatchTable("FINANCIALSALESCOSTS", sample, "TVL_1.dat");
    // Only the copy is timed with one row per commit. The setting is put back to 0 before the
    // later steps.
    loader.SetRowsPerCommit(1);
    timer.restart();
    loader.CopyToStagingTable("FINANCIALSALESCOSTS");
    const double perRowCommitMs = Ms(timer) / kCommitSample;
    loader.SetRowsPerCommit(0);
    // The per-row time is scaled to the full table. For example, 2,000 rows in 3,000 ms give 1.5
    // ms per row and 150,000 ms for 100,000 rows.
    const double commitPerRowMs = perRowCommitMs * kRows;
    std::printf("stage %d rows x 25 columns, one transaction: %.0f ms (%.0f rows/s)\n", kRows,
                oneTransactionMs, kRows / oneTransactionMs * 1000);
    std::printf("stage with a commit per row: %.3f ms per row, %.0f ms for %d rows (measured on %d)\n",
                perRowCommitMs, commitPerRowMs, kRows, kCommitSample);
    std::printf("ratio commit-per-row / one transaction: %.1f\n", commitPerRowMs / oneTransactionMs);

    // 2. Per-posting queries.
    JournalQueries queries(db);
    timer.restart();
    // Keys come from the 100,000 staged rows, which should give 5,000 keys.
    const QList<PostingKey> keys = queries.ListPostingKeys(table);
    const double listMs = Ms(timer);
    timer.restart();
    qsizetype lines = 0;
    for (const PostingKey& key : keys) {
        // Summing the line counts uses every result, and the total is printed with the time per
        // posting.
        lines += queries.DebitLines(table, key).size() + queries.CreditLines(table, key).size();
        queries.PostingId(table, key);
    }
    const double perPostingMs = Ms(timer) / double(keys.size());
    std::printf("ListPostingKeys: %lld keys in %.0f ms\n", qlonglong(keys.size()), listMs);
    std::printf("debit + credit + posting-id queries: %.3f ms per posting (%lld lines)\n", perPostingMs,
                qlonglong(lines));

    // 3. IsAlreadyPosted against a large history.
    {
        // All 1,000,000 history rows go in under one transaction with a single commit. Row i has
        // QUICKBOOKSID "TX-i", TARVOLAID i and KEYVALUE "INVi".
        firebird::FirebirdTransaction tx(db.Connection());
        for (int i = 0; i < kHistoryRows; ++i)
            tx.Execute(
                "insert into FINANCIALHISTORY (QUICKBOOKSID,TARVOLAID,TABLENAME,KEYVALUE) values (?,?,?,?)",
                QVariantList{QString("TX-%1").arg(i), double(i), table, QString("INV%1").arg(i)});
        tx.Commit();
    }
    PostingHistory history(db);
    AccountingIdSet journals;
    // journals holds TX-0, TX-7 and so on up to TX-139993, 20,000 ids in all, while bills stays
    // empty.
    for (int i = 0; i < 20'000; ++i) journals.Insert(QString("TX-%1").arg(i * 7));
    const AccountingIdSet bills;
    constexpr int kLookups = 10'000;
    int found = 0;
    timer.restart();
    for (int i = 0; i < kLookups; ++i) {
        // The lookups take multiples of 97, from 0 to 969,903, which spreads them across the whole
        // history. The largest product stays within int, so the modulo never wraps.
        const int id = (i * 97) % kHistoryRows;
        // The bool result is added as 0 or 1, so found counts the lookups that report the row as
        // posted.
        found += history.IsAlreadyPosted(table, QString("INV%1").arg(id), double(id), bills, journals);
    }
    std::printf("IsAlreadyPosted with %d history rows: %.3f ms per call (%d found)\n", kHistoryRows,
                Ms(timer) / kLookups, found);
    return 0;
}

// Decoding a batch of 100,000 rows of 25 columns: the cached table reader's
// throughput (target: at least 200 MB/s), and loading the batch file into the
// batch table set plus decoding every table (target: under 0.3 s).
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "BatchDescription.h"
#include "CachedTableWriter.h"
#include "store/BatchTableSet.h"
#include "store/CachedTable.h"
#include "store/MemTable.h"
#include "store/WholeFile.h"

using namespace tarvolaqb;

namespace {

// Row count used both to generate the table and in the printed report.
constexpr int kRows = 100000;

// Builds the benchmark table: 25 column descriptors and kRows rows of 25 values each, varying with
// i, with modulo terms repeating codes (500 customers, 40 cost centres, 900 products).
WriterTable SalesInvoices() {
    WriterTable table;
    // kRows is a whole multiple of this (100,000 / 1000 = 100).
    table.rowsPerBlock = 1000;
    // Columns and row values are positional; adding or moving a column needs the same change in
    // the row initializer below.
    table.columns = {
        {"SYSUNIQUEID", 496},
        {"BATCHFILENO", 496},
        {"INVOICENUMBER", 448, 20},
        {"TRANSACTIONDATE", 510},
        {"CUSTOMERCODE", 448, 20},
        {"CUSTOMERNAME", 448, 60},
        {"COSTCENTRECODE", 448, 50},
        {"TAXCODE", 452, 10},
        {"DESCRIPTION", 448, 80, 0, 0, true, true},
        {"FINANCIALINCOME", 580, 0, -2},
        {"FINANCIALTAX", 580, 0, -2},
        {"FINANCIALCOST", 580, 0, -2},
        {"FINANCIALVALUE", 580, 0, -2},
        {"QUANTITY", 480},
        {"LINENUMBER", 500},
        {"ORDERNUMBER", 448, 20},
        {"PRODUCTCODE", 448, 30},
        {"WAREHOUSE", 452, 6},
        {"DUEDATE", 570},
        {"ENTEREDAT", 560},
        {"REFERENCE", 448, 40, 0, 0, true, true},
        {"CURRENCY", 452, 3},
        {"RATE", 480},
        {"TRANSACTIONSTATUS", 500},
        {"TRANSACTIONMESSAGE", 448, 100},
    };
    // Each row's timestamp is this fixed base plus i seconds, so row 3600 is one hour later; fixed
    // values make every run write the same stream.
    const QDateTime stamp(QDate(2021, 3, 1), QTime(10, 30));
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i);
        // The final QVariant() is an invalid variant, so TRANSACTIONMESSAGE carries no value in
        // any row.
        table.rows.push_back({i,
                              42,
                              "INV" + n,
                              stamp.addSecs(i),
                              "C" + QString::number(i % 500),
                              "Customer number " + QString::number(i % 500),
                              "CC" + QString::number(i % 40),
                              "GST",
                              "Line " + n + " of a sales invoice",
                              QString::number(i % 100000) + ".25",
                              "1.50",
                              "0.99",
                              "12.34",
                              2.5,
                              i % 20,
                              "SO" + n,
                              "PRD-" + QString::number(i % 900),
                              "WH1",
                              QDate(2021, 4, 1),
                              QTime(9, 0),
                              "REF" + n,
                              "NZD",
                              1.0,
                              0,
                              QVariant()});
    }
    return table;
}

// Calls run `runs` times and returns the shortest duration in seconds, measured on the monotonic
// steady_clock; the minimum discards runs slowed by other activity.
template <typename F>
double BestSeconds(int runs, F&& run) {
    // Any real run beats 1e9 seconds; with runs of 0 this value is returned unchanged.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Touches every value the way the loader does; the sum keeps the work alive.
qint64 DecodeAll(const CachedTable& table) {
    qint64 sum = 0;
    const int columns = static_cast<int>(table.Columns().size());
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const CachedValue value = table.Value(row, column);
            // Every field of the decoded value feeds the sum; the cast truncates number toward
            // zero.
            sum += value.integer + value.text.size() + static_cast<qint64>(value.number);
        }
    }
    return sum;
}

}  // namespace

// Exits 0 only when both targets hold, so a script can treat the benchmark as pass or fail.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("writing a %d-row, 25-column batch...\n", kRows);
    // Written once, outside every timing; all timed runs read this same byte array.
    const QByteArray stream = WriteCachedTable(SalesInvoices());
    // Megabytes are 10^6 bytes; throughput is this divided by seconds, e.g. 50 MB in 0.2 s gives
    // 250 MB/s.
    const double megabytes = stream.size() / 1e6;

    // Results of all timed runs accumulate here and are printed at the end, so the decoding work
    // is used.
    qint64 sink = 0;
    // The timing covers CachedTable::Read as well as DecodeAll.
    const double decode =
        BestSeconds(5, [&] { sink += DecodeAll(CachedTable::Read(stream, kBatchLoaderName)); });
    const double variants = BestSeconds(3, [&] {
        const CachedTable table = CachedTable::Read(stream, kBatchLoaderName);
        for (int row = 0; row < table.RowCount(); ++row) {
            // 25 is written out here and must match the column count of SalesInvoices.
            for (int column = 0; column < 25; ++column)
                sink += table.Value(row, column).ToVariant().isValid();
        }
    });

    // QTemporaryDir removes itself and the batch file when main returns.
    QTemporaryDir dir;
    MemTable batch = MakeBatchTableSet();
    batch.Append();
    batch.SetBytes("FINANCIALSALESINVOICES", stream);
    batch.Post();
    const QString path = dir.filePath("TARVOLA_1001.dat");
    // The file is saved before timing starts, so the load figure covers reading and decoding only.
    WriteWholeFile(path, batch.SaveToBytes());
    const double load = BestSeconds(5, [&] {
        for (const BatchTable& table : ReadBatchFile(path)) {
            // Tables whose stream is empty are skipped, leaving the decode cost of the one filled
            // table.
            if (!table.stream.isEmpty()) sink += DecodeAll(CachedTable::Read(table.stream, kBatchLoaderName));
        }
    });

    // Only sink % 1000 is printed, enough to use the sum without a long number.
    std::printf("stream: %.1f MB, %d rows x 25 columns (checksum %lld)\n", megabytes, kRows,
                static_cast<long long>(sink % 1000));
    std::printf("decode every value:            %7.1f ms  %7.0f MB/s  (target >= 200 MB/s)\n", decode * 1e3,
                megabytes / decode);
    std::printf("decode every value to QVariant: %6.1f ms  %7.0f MB/s\n", variants * 1e3,
                megabytes / variants);
    std::printf("load file + decode all tables: %7.1f ms             (target < 300 ms)\n", load * 1e3);
    return (megabytes / decode >= 200 && load < 0.3) ? 0 : 1;
}

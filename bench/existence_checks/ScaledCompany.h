#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tarvolaqb {
struct RunHooks;
class Gateway;
}  // namespace tarvolaqb

namespace tarvolaqb::bench {

// Fills a sandbox company file fast, straight through its SQLite file: one
// journal entry and one bill are added through the request processor, then
// copied with new ids and numbers, their dates spread evenly over the five
// years 2022-2026. What the link queries (ids, kinds, dates) is exactly as the
// package's own adds would leave it.
void AddJournalsAndBills(const QString& companyFile, int journals, int bills);

// A batch file of `journals` inventory journals of two rows and `invoices`
// purchase invoices of two lines (every tenth a credit), dated evenly from
// first to last; keys carry the batch number, so batches never share one.
QByteArray ScaledBatch(int batchNumber, int journals, int invoices, const QDate& first, const QDate& last);

// The hooks of a run over the program folder's Pending folder, as the
// benchmarks run it: no cutover, every pre-run check passed, the gateway's
// own existence check.
RunHooks BenchRunHooks(const QString& programFolder, Gateway& gateway);

// Adds `count` active elements of one list kind ("Account", "Class",
// "SalesTaxCode", "StandardTerms"), copies of the first element of that kind.
void AddListElements(const QString& companyFile, const QString& kind, int count);

}  // namespace tarvolaqb::bench

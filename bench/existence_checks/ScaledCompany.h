#pragma once

#include <QString>

namespace tarvolaqb::bench {

// Fills a sandbox company file fast, straight through its SQLite file: one
// journal entry and one bill are added through the request processor, then
// copied with new ids and numbers, their dates spread evenly over the five
// years 2022-2026. What the link queries (ids, kinds, dates) is exactly as the
// package's own adds would leave it.
void AddJournalsAndBills(const QString& companyFile, int journals, int bills);

// Adds `count` active elements of one list kind ("Account", "Class",
// "SalesTaxCode", "StandardTerms"), copies of the first element of that kind.
void AddListElements(const QString& companyFile, const QString& kind, int count);

}  // namespace tarvolaqb::bench

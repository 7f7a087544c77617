#pragma once

#include <QString>

namespace tarvolaqb {
class Link;
class TfrmAccLink;

// The developer buttons of full-debug mode: "load DB" stages one batch file,
// "Read Batch" writes its tables' row counts next to the program, "Save
// Journals" saves the existing journal ids, "Test Func" reloads the existing
// bill ids.
void ConnectDeveloperTools(TfrmAccLink& window, Link& link);

// The row counts of a batch file's tables, one "TABLE RC: n" line per table
// with rows (credit terms left out).
QStringList BatchRowCounts(const QString& sPath);

}  // namespace tarvolaqb

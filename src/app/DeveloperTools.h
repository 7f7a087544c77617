#pragma once

#include <QString>

namespace tarvolaqb {
class Link;
struct ProgramOptions;
class TfrmAccLink;

// The developer buttons of full-debug mode: "load DB" stages one batch file,
// "Read Batch" writes its tables' row counts next to the program, "Save
// Journals" saves the existing journal ids, "Test Func" reloads the existing
// bill ids.
void ConnectDeveloperTools(TfrmAccLink& window, Link& link);

// The row counts of a batch file's tables, one "TABLE RC: n" line per table
// with rows (credit terms left out).
QStringList BatchRowCounts(const QString& sPath);

// Opens a path of the maker's web site with the desktop's handler.
void OpenSitePath(const ProgramOptions& options, const QString& sPath);

}  // namespace tarvolaqb

#pragma once

#include <QString>

namespace tarvolaqb {

// A batch file as JSON: its non-empty tables in the batch table set's order,
// each with its byte count, columns and rows. Throws LinkError with the first
// error met (the file, or the tables in column order).
QString DumpBatchFile(const QString& path);

// Any memory-table file as JSON, read with its own column descriptors.
// Throws LinkError when the file cannot be read.
QString DumpMemTableFile(const QString& path);

}  // namespace tarvolaqb

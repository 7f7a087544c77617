#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "engine/RunStore.h"
#include "store/MemTable.h"

namespace tarvolaqb {

inline const QString kBatchFailed = QStringLiteral("Batch Failed");
inline const QString kBatchSucceeded = QStringLiteral("Batch Succeeded");

// The result file the ERP reads back: one record with a column per module
// (a nested memory table of the module's rejected rows) and BATCHSTATUS.
MemTable BuildBatchResult(bool failed, const std::function<QList<RejectedRow>(const QString& table)>& rejectedRows);

// The nested table of one module: BATCHFILENO, SYSUNIQUEID,
// TRANSACTIONSTATUS, TRANSACTIONMESSAGE.
MemTable RejectedRowsTable(const QList<RejectedRow>& rows);

// Result file name: prefix + "_" + batch number + ".dat".
QString ResultFileName(const QString& batchPrefix, const QString& batchNumber);

// Writes the batch's result file to outPath (replaced atomically) when that
// folder exists; nothing otherwise. Returns the path written, or empty.
// A file that cannot be written raises LinkError.
QString SaveBatchResult(MemTable& result, const QString& outPath, const QString& fileName);

}  // namespace tarvolaqb

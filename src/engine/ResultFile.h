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
MemTable BuildBatchResult(bool failed,
                          const std::function<QList<RejectedRow>(const QString& table)>& rejectedRows);

// The nested table of one module: BATCHFILENO, SYSUNIQUEID,
// TRANSACTIONSTATUS, TRANSACTIONMESSAGE.
MemTable RejectedRowsTable(const QList<RejectedRow>& rows);

// Result file name: prefix + "_" + batch number + ".dat".
QString ResultFileName(const QString& batchPrefix, const QString& batchNumber);

// Writes the batch's result file to outPath, replaced atomically, and returns
// its path. A missing folder or a file that cannot be written raises
// LinkError ("The result file ... could not be written: <reason>"): the ERP
// must learn its batch's outcome, so the caller keeps the batch pending.
QString SaveBatchResult(MemTable& result, const QString& outPath, const QString& fileName);

}  // namespace tarvolaqb

/*
 * Builds and writes the result file that reports a batch's outcome as in-memory tables.
 * BuildBatchResult makes a single record. It holds BATCHSTATUS and, for each catalogue module, the
 * saved bytes of a nested table of that module's rejected rows, which RejectedRowsTable makes.
 * SaveBatchResult writes the record's bytes to the Processed folder through QSaveFile.
 */
#include "engine/ResultFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "engine/BatchFolder.h"
#include "engine/RunMessages.h"
#include "store/BatchTableSet.h"

namespace tarvolaqb {

namespace {

QVariant AsFloat(const QVariant& value) {
    // Invalid, null or non-numeric values become an empty QVariant, and the caller then leaves the
    // field unset.
    if (!value.isValid() || value.isNull()) return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
}

}  // namespace

MemTable RejectedRowsTable(const QList<RejectedRow>& rows) {
    MemTable table({{QStringLiteral("BATCHFILENO"), MemFieldType::Float, 0},
                    {QStringLiteral("SYSUNIQUEID"), MemFieldType::Float, 0},
                    {QStringLiteral("TRANSACTIONSTATUS"), MemFieldType::String, 20},
                    {QStringLiteral("TRANSACTIONMESSAGE"), MemFieldType::String, 300}});
    for (const RejectedRow& row : rows) {
        table.Append();
        const QVariant batchFileNo = AsFloat(row.batchFileNo);
        const QVariant sysUniqueId = AsFloat(row.sysUniqueId);
        // The id fields are written only when they read as numbers.
        if (batchFileNo.isValid()) table.SetValue(QStringLiteral("BATCHFILENO"), batchFileNo);
        if (sysUniqueId.isValid()) table.SetValue(QStringLiteral("SYSUNIQUEID"), sysUniqueId);
        table.SetValue(QStringLiteral("TRANSACTIONSTATUS"), row.status);
        // The message is cut to 300 characters, the width declared for its field.
        table.SetValue(QStringLiteral("TRANSACTIONMESSAGE"), row.message.left(300));
        table.Post();
    }
    return table;
}

MemTable BuildBatchResult(bool failed,
                          const std::function<QList<RejectedRow>(const QString& table)>& rejectedRows) {
    std::vector<MemColumn> columns;
    // Memo or blob as in the batch file; both hold the nested table's bytes.
    for (const ModuleInfo& module : Modules())
        columns.push_back({QLatin1String(module.tableName), ModuleColumnType(module), 0});
    columns.push_back({QStringLiteral("BATCHSTATUS"), MemFieldType::String, 20});
    MemTable result(columns);
    result.Append();
    result.SetValue(QStringLiteral("BATCHSTATUS"), failed ? kBatchFailed : kBatchSucceeded);
    for (const ModuleInfo& module : Modules()) {
        const QString table = QLatin1String(module.tableName);
        // rejectedRows is called once for every module, even one with no rejections, which gets an
        // empty nested table.
        MemTable nested = RejectedRowsTable(rejectedRows(table));
        result.SetBytes(table, nested.SaveToBytes());
    }
    // A single Post, so the result always holds exactly one record.
    result.Post();
    return result;
}

QString ResultFileName(const QString& batchPrefix, const QString& batchNumber) {
    return batchPrefix + QLatin1Char('_') + batchNumber + QStringLiteral(".dat");
}

QString SaveBatchResult(MemTable& result, const QString& outPath, const QString& fileName) {
    const QString folder = WithTrailingSeparator(outPath);
    const QString path = folder + fileName;
    // An empty Processed setting is refused before anything is written.
    if (folder.isEmpty())
        throw LinkError(
            RunMessages::ResultFileNotWritten(path, QStringLiteral("no Processed folder is set")));
    if (!QFileInfo(folder).isDir())
        throw LinkError(RunMessages::ResultFileNotWritten(path, QStringLiteral("the folder does not exist")));
    const QByteArray bytes = result.SaveToBytes();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. On any failure
    // the old file stays and the error carries errorString.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw LinkError(RunMessages::ResultFileNotWritten(path, file.errorString()));
    return path;
}

}  // namespace tarvolaqb

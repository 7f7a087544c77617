/*
 * Stages batch tables: each table's stream is checked against its staging table, read into a
 * CachedTable held in loaded_, and inserted row by row through named-parameter statements.
 * StageBatch drives the order clear, load, copy for each table, so loaded_ holds the table being
 * copied; FindEarliestDates then queries the staged data.
 */
#include "store/staging/BatchLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "core/UnreadableBatch.h"
#include "core/UserInterface.h"
#include "store/DayNumber.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

const QByteArray kSignature = QByteArrayLiteral("FIB$DATASET");
constexpr qint32 kOldestLoadableVersion = 5;
const QDate kNoDate(1901, 1, 1);
const QDate kZeroDate(1899, 12, 30);  // what a null date-time reads as

// A cached value as a parameter value: text stays the ERP's bytes (read in
// place from the loaded table, which outlives the insert), a scaled integer
// goes as exact decimal text, so the engine converts without loss.
QVariant ParameterValue(const CachedValue& value) {
    switch (value.kind) {
        case CachedValue::Kind::Text:
            return QByteArray::fromRawData(value.text.data(), value.text.size());
        case CachedValue::Kind::Integer:
            if (value.scale < 0) {
                const quint64 magnitude =
                    value.integer < 0 ? 0 - quint64(value.integer) : quint64(value.integer);
                QByteArray digits = QByteArray::number(magnitude).rightJustified(1 - value.scale, '0');
                digits.insert(digits.size() + value.scale, '.');
                if (value.integer < 0) digits.prepend('-');
                return digits;
            }
            return value.ToVariant();
        case CachedValue::Kind::Timestamp: {
            // Wall-clock time as stored: no time zone may move it.
            const DayAndMs parts = SplitTimestamp(value.number);
            return QDateTime(DateOfDayNumber(parts.day), TimeOfMs(parts.ms), Qt::UTC);
        }
        default:
            return value.ToVariant();
    }
}

// Takes the first column of the first row; no rows or a null value both give kZeroDate, which the
// callers map to kNoDate.
QDate MinDate(StagingDatabase& db, const QString& sql) {
    const SqlRows rows = db.Select(sql);
    const QVariant value = rows.isEmpty() ? QVariant() : rows.Row(0).value(0);
    return value.isNull() ? kZeroDate : value.toDate();
}

}  // namespace

void BatchLoader::ClearStagingTable(const QString& table) {
    db_.Execute("delete from " + table);
}

QString BatchLoader::CheckBatchStream(const QString& table, const QByteArray& stream) {
    // An empty column list falls back to "*" in the probe query, so the table's existence is still
    // checked.
    const QString columns = db_.GetColumnNames(table).join(u',');
    // Proves that the staging table exists with these columns, before the stream
    // is looked at; for a missing table the engine names it as unknown.
    db_.Connection().Prepare("Select " + (columns.isEmpty() ? QStringLiteral("*") : columns) + " from " +
                             table);

    if (!stream.startsWith(kSignature))
        throw LinkError(
            "Can't load cache from Stream. Signature incorrect\rThe file maybe a processed file rather than "
            "a "
            "pending file");
    if (stream.size() < kSignature.size() + 4) throw LinkError("Stream read error");
    // The version is a little-endian 32-bit integer right after the signature; the size check
    // above guarantees its four bytes.
    const qint32 version = qFromLittleEndian<qint32>(stream.constData() + kSignature.size());
    if (version < kOldestLoadableVersion) throw LinkError("Can't load cache from Stream. Incorrect version.");
    return columns;
}

qsizetype BatchLoader::LoadBatchTable(const QString& table, const QByteArray& stream,
                                      const QString& batchFilePath) {
    // Reset first so a failed or empty load never leaves the previous table's rows for
    // CopyToStagingTable or StageBatch.
    loaded_.reset();
    if (stream.isEmpty()) return 0;
    QString readError;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Errors from the header check are outside the try, so they propagate at once and are not
        // retried; only CachedTable::Read failures get the second attempt.
        CheckBatchStream(table, stream);
        try {
            loaded_ = CachedTable::Read(stream, kBatchLoaderName);
            return stream.size();
        } catch (const LinkError& e) {
            readError = e.message();
        }
    }
    (void)batchFilePath;
    // After two failed reads the last reader message is raised as UnreadableBatchTable.
    throw UnreadableBatchTable(readError);
}

void BatchLoader::CopyToStagingTable(const QString& table) {
    if (!loaded_) return;
    const QStringList columns = db_.GetColumnNames(table);
    QStringList markers;
    std::vector<int> source;
    for (const QString& column : columns) {
        markers.append(":" + column);
        // A column the loaded table lacks yields a negative index, bound as null below.
        source.push_back(loaded_->ColumnIndex(column));
    }
    const QString insert =
        "Insert into " + table + " (" + columns.join(u',') + ") Values (" + markers.join(u',') + ")";

    // Held in an optional so a committed transaction can be replaced in place by a fresh one on
    // the same connection.
    std::optional<firebird::FirebirdTransaction> transaction(std::in_place, db_.Connection());
    QVariantList values(columns.size());
    try {
        for (int row = 0; row < loaded_->RowCount(); ++row) {
            for (size_t i = 0; i < source.size(); ++i)
                values[qsizetype(i)] =
                    source[i] < 0 ? QVariant() : ParameterValue(loaded_->Value(row, source[i]));
            transaction->Execute(insert, values);
            // With rowsPerCommit_ 3, commits follow row indexes 2, 5, 8 and so on; the Commit
            // after the loop takes any remainder.
            if (rowsPerCommit_ > 0 && (row + 1) % rowsPerCommit_ == 0) {
                transaction->Commit();
                transaction.emplace(db_.Connection());
            }
        }
    } catch (const LinkError&) {
        // The rows before the refused one stay, as if each had been committed alone.
        transaction->Commit();
        throw;
    }
    transaction->Commit();
}

EarliestDates BatchLoader::FindEarliestDates(const QStringList& moduleList) {
    EarliestDates dates;
    dates.MinPODate = MinDate(db_, "select min(TRANSACTIONDATE) as MinDate from " +
                                       ModuleTableOfKind(PostingKind::BillOrVendorCredit));
    if (dates.MinPODate == kZeroDate) dates.MinPODate = kNoDate;

    for (const QString& name : moduleList) {
        if (ModulePostingKind(name) != PostingKind::JournalEntry) continue;
        const QDate min = MinDate(db_, "select min(TRANSACTIONDATE) from " + name);
        // A journal module with no dated rows gives kZeroDate, which is earlier than any real
        // date, so it becomes the minimum and ends as kNoDate below.
        if (!dates.MinTransDate.isValid() || min < dates.MinTransDate) dates.MinTransDate = min;
    }
    // Still invalid here when the list holds no journal modules.
    if (!dates.MinTransDate.isValid() || dates.MinTransDate == kZeroDate) dates.MinTransDate = kNoDate;
    return dates;
}

QStringList BatchLoader::StageBatch(const std::vector<BatchTable>& tables, const QString& batchFilePath,
                                    const std::function<void(const QString&, int)>& onModule) {
    QStringList moduleList;
    for (const BatchTable& table : tables) {
        // Cleared even when the stream is empty, so a table with no batch data ends empty.
        ClearStagingTable(table.name);
        if (LoadBatchTable(table.name, table.stream, batchFilePath) == 0) continue;
        if (IsModule(table.name)) {
            moduleList.append(table.name);
            // The row count comes from loaded_, which is set here because a non-zero load only
            // returns after a successful read.
            if (onModule) onModule(table.name, loaded_->RowCount());
        }
        CopyToStagingTable(table.name);
    }
    return moduleList;
}

}  // namespace tarvolaqb

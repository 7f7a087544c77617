#include "engine/StagingRunStore.h"

#include <QFile>
#include <optional>
#include <QtEndian>

#include "core/LinkError.h"
#include "core/RunHelpers.h"
#include "engine/BatchFolder.h"
#include "engine/RunMessages.h"
#include "engine/StatusWriteBack.h"
#include "store/CachedTable.h"

namespace tarvolaqb {

namespace {

const QString kCreditTerms = QStringLiteral("CREDITTERMS");

// The earliest TRANSACTIONDATE of a table; 1901-01-01 when there is none.
QDate EarliestDate(StagingDatabase& db, const QString& table) {
    const SqlRows rows = db.Select(QStringLiteral("select min(TRANSACTIONDATE) as MINDATE from ") + table);
    const QDate date = rows.isEmpty() ? QDate() : rows.Value(0, QStringLiteral("MINDATE")).toDate();
    return date.isValid() ? date : QDate(1901, 1, 1);
}

}  // namespace

void CheckBatchStream(const QByteArray& stream) {
    if (!stream.startsWith("FIB$DATASET"))
        throw LinkError(QStringLiteral("Can't load cache from Stream. Signature incorrect\rThe file maybe a processed "
                                       "file rather than a pending file"));
    if (stream.size() < 15 || qFromLittleEndian<qint32>(stream.constData() + 11) < 5)
        throw LinkError(QStringLiteral("Can't load cache from Stream. Incorrect version."));
}

void StagingRunStore::RegisterBatch(const QString& fileName) { tarvolaqb::RegisterBatch(db_.Connection(), fileName); }

void StagingRunStore::OpenBatch(const QString& path) { tables_ = ReadBatchFile(path); }

QStringList StagingRunStore::StageBatch(const QString& fileName) {
    QStringList modules;
    for (const BatchTable& table : tables_) {
        db_.Execute(QStringLiteral("delete from ") + table.name);
        if (table.stream.isEmpty()) continue;
        StageTable(table, fileName);
        if (table.name != kCreditTerms) modules.append(table.name);
    }
    return modules;
}

void StagingRunStore::StageTable(const BatchTable& table, const QString& fileName) {
    CheckBatchStream(table.stream);
    std::optional<CachedTable> rows;
    QString error;
    // A table that cannot be read is tried once more before the run stops.
    for (int attempt = 0; attempt < 2 && !rows; ++attempt) {
        try {
            rows = CachedTable::Read(table.stream, kBatchLoaderName);
        } catch (const LinkError& failure) {
            error = failure.message();
        }
    }
    if (!rows) {
        const QString batchNumber = BatchNumberFromFileName(fileName);
        if (ui_.AskYesNo(RunMessages::UnreadableBatchQuestion(error, batchNumber),
                         RunMessages::UnreadableBatchLine(error, batchNumber)))
            QFile::remove(WithTrailingSeparator(inPath_()) + fileName);
        throw RunStopped();
    }
    // Staging columns the ERP's table lacks stay null; ERP columns the
    // staging table lacks are left out.
    QStringList columns;
    std::vector<int> sources;
    for (const QString& column : db_.GetColumnNames(table.name)) {
        const int source = rows->ColumnIndex(column);
        if (source < 0) continue;
        columns.append(column);
        sources.push_back(source);
    }
    QStringList markers;
    for (const QString& column : columns) markers.append(QLatin1Char(':') + column);
    const QString insert = QStringLiteral("Insert into ") + table.name + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                           QStringLiteral(") Values (") + markers.join(QLatin1Char(',')) + QLatin1Char(')');
    firebird::FirebirdTransaction transaction(db_.Connection());
    QVariantMap params;
    for (int row = 0; row < rows->RowCount(); ++row) {
        for (qsizetype c = 0; c < columns.size(); ++c)
            params.insert(columns[c], rows->Value(row, sources[static_cast<size_t>(c)]).ToVariant());
        try {
            transaction.Execute(insert, params);
        } catch (...) {
            // The rows before the failing one stay, as a commit per row would leave them.
            transaction.Commit();
            throw;
        }
    }
    transaction.Commit();
}

EarliestDates StagingRunStore::FindEarliestDates(const QStringList& modules) {
    EarliestDates dates{EarliestDate(db_, QStringLiteral("FINANCIALPURCHASEINVOICES")), QDate()};
    bool nullMinimum = false;
    for (const QString& module : modules) {
        if (module == QLatin1String("FINANCIALPURCHASEINVOICES") || module == QLatin1String("FINANCIALSUPPLIERS"))
            continue;
        const SqlRows rows = db_.Select(QStringLiteral("select min(TRANSACTIONDATE) as MINDATE from ") + module);
        const QDate date = rows.isEmpty() ? QDate() : rows.Value(0, QStringLiteral("MINDATE")).toDate();
        if (!date.isValid()) nullMinimum = true;
        else if (!dates.otherModules.isValid() || date < dates.otherModules) dates.otherModules = date;
    }
    if (nullMinimum || !dates.otherModules.isValid()) dates.otherModules = QDate(1901, 1, 1);
    return dates;
}

void StagingRunStore::SetTransactionStatus(const QString& table, const PostingIdentity& posting,
                                           const QString& message) {
    tarvolaqb::SetTransactionStatus(db_.Connection(), table, posting, message);
}

QList<RejectedRow> StagingRunStore::InvalidRows(const QString& table) {
    return tarvolaqb::InvalidRows(db_.Connection(), table);
}

}  // namespace tarvolaqb

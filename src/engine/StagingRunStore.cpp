#include "engine/StagingRunStore.h"

#include <QSet>

#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

QList<StagedRow> ToStagedRows(const SqlRows& rows) {
    QList<StagedRow> result;
    result.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        StagedRow row;
        for (qsizetype c = 0; c < rows.Columns().size(); ++c) row.Set(rows.Columns()[c], rows.Row(i)[c]);
        result.append(row);
    }
    return result;
}

}  // namespace

void StagingRunStore::OpenBatch(const QString& path) {
    tables_ = ReadBatchFile(path);
}

QStringList StagingRunStore::StageBatch(const QString& batchFilePath) {
    return loader_.StageBatch(tables_, batchFilePath);
}

// Each posting is named exactly as the posting flows will name it when they
// ask IsAlreadyPosted, so the ids gathered here are all that question can meet.
RecordedIds StagingRunStore::RecordedIdsOfBatch(const QStringList& modules) {
    RecordedIds ids;
    for (const QString& table : modules) {
        const PostingKind kind = ModulePostingKind(table);
        if (kind == PostingKind::Vendor) continue;
        if (kind == PostingKind::BillOrVendorCredit) {
            QSet<QString> invoices;
            for (const StagedRow& line : InvoiceLines())
                invoices.insert(line.Text(QStringLiteral("INVOICEBATCHNO")));
            for (const QString& key : invoices)
                ids.billIds.append(history_.RecordedIds(table, key, queries_.InvoicePostingId(key)));
            continue;
        }
        for (const PostingKey& key : ListPostingKeys(table))
            ids.journalIds.append(history_.RecordedIds(table, key.keyValue, PostingId(table, key)));
    }
    return ids;
}

void StagingRunStore::SetExistingIds(const QStringList& billIds, const QStringList& journalIds) {
    billIds_ = AccountingIdSet(billIds);
    journalIds_ = AccountingIdSet(journalIds);
}

QList<StagedRow> StagingRunStore::InvoiceLines() {
    return ToStagedRows(queries_.InvoiceLines());
}

QList<StagedRow> StagingRunStore::DebitLines(const QString& table, const PostingKey& key) {
    return ToStagedRows(queries_.DebitLines(table, key));
}

QList<StagedRow> StagingRunStore::CreditLines(const QString& table, const PostingKey& key) {
    return ToStagedRows(queries_.CreditLines(table, key));
}

QVariant StagingRunStore::PostingId(const QString& table, const PostingKey& key) {
    if (ModulePostingKind(table) == PostingKind::BillOrVendorCredit)
        return queries_.InvoicePostingId(key.keyValue);
    return queries_.PostingId(table, key);
}

}  // namespace tarvolaqb

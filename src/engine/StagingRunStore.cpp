/*
 * Serves the run's staging queries from caches kept per batch: the batch tables read by OpenBatch,
 * one journal module's debit and credit lines at a time, each journal module's posting ids, the
 * purchase-invoice posting ids and the history ids gathered for the batch. ForgetBatchRows drops
 * these caches when a batch is staged or registered, so nothing from one batch answers for
 * another. RecordedIdsOfBatch fills the history cache that IsAlreadyPosted reads. IsAlreadyPosted
 * compares against the sets last given to SetExistingIds; a posting missing from the cache falls
 * back to the posting history's own query.
 */
#include "engine/StagingRunStore.h"

#include <QSet>

#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

// Copies the rows at the given positions, in the order the positions are listed; each position
// must be a valid index into rows.
QList<StagedRow> Pick(const QList<StagedRow>& rows, const QList<qsizetype>& positions) {
    QList<StagedRow> picked;
    picked.reserve(positions.size());
    for (const qsizetype i : positions) picked.append(rows[i]);
    return picked;
}

// A posting as the history names it: the TVLRECID is compared as a double.
QString RecordedKey(const QString& table, const QString& keyValue, const QVariant& postingId) {
    // The 0x1f separator keeps table, key and id apart. 'g' with 17 digits keeps ids that differ
    // as doubles apart and makes an integer and an equal double read alike: 42 and 42.0 both give
    // "42".
    return table + QChar(0x1f) + keyValue + QChar(0x1f) + QString::number(postingId.toDouble(), 'g', 17);
}

QList<StagedRow> ToStagedRows(const SqlRows& rows) {
    QList<StagedRow> result;
    result.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        StagedRow row;
        // Each column's value is set under its column name, so the flows read fields by name and
        // not by position.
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
    // Clears the previous caches first, so lines and ids read before this staging are not reused
    // for the freshly loaded tables.
    ForgetBatchRows();
    return loader_.StageBatch(tables_, batchFilePath);
}

void StagingRunStore::ForgetBatchRows() {
    lines_.reset();
    ids_.clear();
    invoiceIds_.reset();
    recorded_.clear();
}

const StagingRunStore::ModuleLines* StagingRunStore::LinesOfModule(const QString& table) {
    // Only journal-entry modules are cached; any other module gets null, and the callers run the
    // per-posting query instead.
    if (ModulePostingKind(table) != PostingKind::JournalEntry) return nullptr;
    // Holds one module at a time: asking for another table replaces the cache, so alternating
    // between two modules reads each again on every switch.
    if (!lines_ || lines_->table != table) {
        lines_ = ModuleLines{table,
                             PostingRowIndex(table, queries_.ModuleDebitLines(table)),
                             PostingRowIndex(table, queries_.ModuleCreditLines(table)),
                             {},
                             {}};
        // Converted once here, so each posting's DebitLines and CreditLines only pick rows by
        // position.
        lines_->debitRows = ToStagedRows(lines_->debit.Rows());
        lines_->creditRows = ToStagedRows(lines_->credit.Rows());
    }
    return &*lines_;
}

const PostingRowIndex* StagingRunStore::IdsOfModule(const QString& table) {
    if (ModulePostingKind(table) != PostingKind::JournalEntry) return nullptr;
    // Unlike the lines, the ids of every journal module stay in the hash until ForgetBatchRows.
    auto found = ids_.find(table);
    if (found == ids_.end())
        found = ids_.insert(table, PostingRowIndex(table, queries_.ModulePostingIds(table)));
    return &*found;
}

// Each posting is named exactly as the posting flows will name it when they
// ask IsAlreadyPosted, so the ids gathered here are all that question can
// meet. They are kept for the batch's history checks: the ids a posting of
// this batch adds later are new to the package, never among the existing ids.
RecordedIds StagingRunStore::RecordedIdsOfBatch(const QStringList& modules) {
    QList<HistoryName> names;
    QList<bool> bills;
    for (const QString& table : modules) {
        const PostingKind kind = ModulePostingKind(table);
        // Vendor modules add no names, so none of their postings is looked up in the history here.
        if (kind == PostingKind::Vendor) continue;
        if (kind == PostingKind::BillOrVendorCredit) {
            // Taking distinct INVOICEBATCHNO values gives one name per invoice, however many lines
            // it has.
            QSet<QString> invoices;
            for (const StagedRow& line : InvoiceLines())
                invoices.insert(line.Text(QStringLiteral("INVOICEBATCHNO")));
            for (const QString& key : invoices) {
                names.append({table, key, PostingId(table, {key, {}, {}})});
                bills.append(true);
            }
            continue;
        }
        for (const PostingKey& key : ListPostingKeys(table)) {
            names.append({table, key.keyValue, PostingId(table, key)});
            bills.append(false);
        }
    }
    // A single history call for all names; found is read by the same index as names, one list per
    // name.
    const QList<QStringList> found = history_.RecordedIds(names);
    RecordedIds ids;
    // Rebuilt from scratch, so only this call's names answer IsAlreadyPosted.
    recorded_.clear();
    for (qsizetype i = 0; i < names.size(); ++i) {
        recorded_.insert(RecordedKey(names[i].table, names[i].keyValue, names[i].tvlRecId), found[i]);
        (bills[i] ? ids.billIds : ids.journalIds).append(found[i]);
    }
    return ids;
}

void StagingRunStore::SetExistingIds(const QStringList& billIds, const QStringList& journalIds) {
    // Bill ids and journal ids are kept apart, and IsAlreadyPosted checks each kind against its
    // own set.
    billIds_ = AccountingIdSet(billIds);
    journalIds_ = AccountingIdSet(journalIds);
}

QList<StagedRow> StagingRunStore::InvoiceLines() {
    // Not cached: each call queries again, and RecordedIdsOfBatch calls it once per
    // purchase-invoice module.
    return ToStagedRows(queries_.InvoiceLines());
}

QList<StagedRow> StagingRunStore::DebitLines(const QString& table, const PostingKey& key) {
    // A journal module answers from the cached rows at this key's positions; any other module runs
    // the per-posting query.
    if (const ModuleLines* module = LinesOfModule(table))
        return Pick(module->debitRows, module->debit.RowsOf(key));
    return ToStagedRows(queries_.DebitLines(table, key));
}

QList<StagedRow> StagingRunStore::CreditLines(const QString& table, const PostingKey& key) {
    if (const ModuleLines* module = LinesOfModule(table))
        return Pick(module->creditRows, module->credit.RowsOf(key));
    return ToStagedRows(queries_.CreditLines(table, key));
}

// The first debit group's sum, as the per-posting query gives it.
QVariant StagingRunStore::PostingId(const QString& table, const PostingKey& key) {
    if (ModulePostingKind(table) == PostingKind::BillOrVendorCredit) {
        // The invoice ids are read once per batch, and rows whose invoice number is null are
        // skipped.
        if (!invoiceIds_) {
            invoiceIds_.emplace();
            const SqlRows rows = queries_.InvoicePostingIds();
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (!rows.Row(i).value(0).isNull())
                    invoiceIds_->insert(rows.Row(i).value(0).toString(), rows.Row(i).value(1));
        }
        const auto found = invoiceIds_->constFind(key.keyValue);
        // An invoice missing from the map is asked of the database on its own.
        return found != invoiceIds_->cend() ? *found : queries_.InvoicePostingId(key.keyValue);
    }
    if (const PostingRowIndex* ids = IdsOfModule(table)) {
        const QList<qsizetype> rows = ids->RowsOf(key);
        // A posting missing from the index gives a null QVariant; otherwise the id is the first
        // column of its first row.
        return rows.isEmpty() ? QVariant() : ids->Rows().Row(rows.first()).value(0);
    }
    return queries_.PostingId(table, key);
}

bool StagingRunStore::IsAlreadyPosted(const QString& table, const QString& keyValue,
                                      const QVariant& postingId) {
    // The key is built exactly as RecordedIdsOfBatch built it: a hit answers from the cached ids,
    // a miss runs the history query.
    const auto found = recorded_.constFind(RecordedKey(table, keyValue, postingId));
    if (found != recorded_.cend()) return PostingHistory::AnyStillHeld(table, *found, billIds_, journalIds_);
    return history_.IsAlreadyPosted(table, keyValue, postingId, billIds_, journalIds_);
}

}  // namespace tarvolaqb

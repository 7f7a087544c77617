/*
 * Reads and writes FINANCIALHISTORY, which records the accounting ids each posting received; a
 * posting is named by its module table, key value and TVLRECID. IsAlreadyPosted reads a posting's
 * recorded ids and passes them to AnyStillHeld. AnyStillHeld looks them up in either the batch's
 * bill id set or its journal id set, chosen by the module's posting kind. The list form of
 * RecordedIds reads many postings in one read transaction. RecordPostingHistory inserts the
 * posting's row or rewrites it, alone or inside a caller's transaction.
 */
#include "store/staging/PostingHistory.h"

#include "core/ModuleCatalogue.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

// Every id goes through Insert, so it is case-folded the same way Contains folds its argument.
AccountingIdSet::AccountingIdSet(const QStringList& ids) {
    ids_.reserve(ids.size());
    for (const QString& id : ids) Insert(id);
}

namespace {

// TVLRECID is read as a double: a posting whose SYSUNIQUEIDs are all null
// has the id 0, never NULL, which no comparison would ever match.
QVariantMap PostingParams(const QString& table, const QVariant& tvlRecId, const QString& keyValue) {
    return {{"TARVOLAID", tvlRecId.toDouble()}, {"TABLENAME", table}, {"KEYVALUE", keyValue}};
}

}  // namespace

bool PostingHistory::IsAlreadyPosted(const QString& table, const QString& keyValue, const QVariant& tvlRecId,
                                     const AccountingIdSet& existingBillIds,
                                     const AccountingIdSet& existingJournalIds) {
    // Returns before the database read, since AnyStillHeld would give false for a vendor module
    // anyway.
    if (ModulePostingKind(table) == PostingKind::Vendor) return false;
    return AnyStillHeld(table, RecordedIds(table, keyValue, tvlRecId), existingBillIds, existingJournalIds);
}

bool PostingHistory::AnyStillHeld(const QString& table, const QStringList& ids,
                                  const AccountingIdSet& existingBillIds,
                                  const AccountingIdSet& existingJournalIds) {
    const PostingKind kind = ModulePostingKind(table);
    if (kind == PostingKind::Vendor) return false;
    // A BillOrVendorCredit module is checked against the bill ids; every other non-vendor kind is
    // checked against the journal ids.
    const AccountingIdSet& existing =
        kind == PostingKind::BillOrVendorCredit ? existingBillIds : existingJournalIds;
    for (const QString& id : ids)
        if (existing.Contains(id)) return true;
    return false;
}

QStringList PostingHistory::RecordedIds(const QString& table, const QString& keyValue,
                                        const QVariant& tvlRecId,
                                        firebird::FirebirdTransaction* transaction) {
    const char* const sql =
        "Select QUICKBOOKSID from FINANCIALHISTORY where TARVOLAID=:TARVOLAID\n"
        "and TABLENAME=:TABLENAME and KEYVALUE=:KEYVALUE";
    const QVariantMap params = PostingParams(table, tvlRecId, keyValue);
    // With a transaction, the read sees that transaction's view, including rows it wrote but has
    // not committed.
    const SqlRows rows = transaction ? transaction->Select(sql, params) : db_.Select(sql, params);
    QStringList ids;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString id = rows.Row(i).value(0).toString();
        // A null or empty QUICKBOOKSID is dropped. A posting whose rows all lack an id therefore
        // yields an empty list, which AnyStillHeld reports as not held.
        if (!id.isEmpty()) ids.append(id);
    }
    return ids;
}

QList<QStringList> PostingHistory::RecordedIds(const QList<HistoryName>& postings) {
    // One read transaction serves every posting, so all the reads see the same state; the commit
    // below ends it.
    firebird::FirebirdTransaction transaction(db_.Connection(), firebird::FirebirdTransaction::Kind::Read);
    QList<QStringList> ids;
    // Entry i of the result belongs to postings[i], and may be an empty list.
    ids.reserve(postings.size());
    for (const HistoryName& posting : postings)
        ids.append(RecordedIds(posting.table, posting.keyValue, posting.tvlRecId, &transaction));
    transaction.Commit();
    return ids;
}

void PostingHistory::RecordPostingHistory(const QString& accountingId, const QString& table,
                                          const QVariant& tvlRecId, const QString& keyValue,
                                          firebird::FirebirdTransaction* transaction) {
    // Both the count and the write go through the same target, so the write acts on the state the
    // count saw.
    const auto select = [&](const QString& sql, const QVariantMap& params) {
        return transaction ? transaction->Select(sql, params) : db_.Select(sql, params);
    };
    const auto execute = [&](const QString& sql, const QVariantMap& params) {
        return transaction ? transaction->Execute(sql, params) : db_.Execute(sql, params);
    };
    QVariantMap params = PostingParams(table, tvlRecId, keyValue);
    const SqlRows count = select(
        "select count(SYSUNIQUEID) as cnt from FINANCIALHISTORY where TARVOLAID=:TARVOLAID\n"
        "and TABLENAME=:TABLENAME and KEYVALUE=:KEYVALUE",
        params);
    // The id is added only after the count, whose query names just the three identity parameters.
    params.insert("QUICKBOOKSID", accountingId);
    // count() skips rows whose SYSUNIQUEID is null. A count of 0 inserts a new row; a count of 2
    // rewrites both of that posting's rows with the new id.
    if (count.Value(0, "cnt").toLongLong() < 1) {
        execute(
            "Insert into FINANCIALHISTORY (QUICKBOOKSID,TARVOLAID,TABLENAME,KEYVALUE) "
            "values(:QUICKBOOKSID,:TARVOLAID,:TABLENAME,:KEYVALUE)",
            params);
        return;
    }
    // Only the posting's own rows: rewriting every row with the same TARVOLAID
    // would hand another module's posting this id and table name, and that
    // posting would then be sent again.
    execute(
        "Update FINANCIALHISTORY set QUICKBOOKSID=:QUICKBOOKSID, TABLENAME=:TABLENAME, KEYVALUE=:KEYVALUE "
        "where TARVOLAID=:TARVOLAID and TABLENAME=:TABLENAME and KEYVALUE=:KEYVALUE",
        params);
}

}  // namespace tarvolaqb

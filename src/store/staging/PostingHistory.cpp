#include "store/staging/PostingHistory.h"

#include "core/ModuleCatalogue.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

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
    const PostingKind kind = ModulePostingKind(table);
    if (kind == PostingKind::Vendor) return false;
    const AccountingIdSet& existing =
        kind == PostingKind::BillOrVendorCredit ? existingBillIds : existingJournalIds;
    for (const QString& id : RecordedIds(table, keyValue, tvlRecId))
        if (existing.Contains(id)) return true;
    return false;
}

QStringList PostingHistory::RecordedIds(const QString& table, const QString& keyValue,
                                        const QVariant& tvlRecId) {
    const SqlRows rows = db_.Select(
        "Select QUICKBOOKSID from FINANCIALHISTORY where TARVOLAID=:TARVOLAID\n"
        "and TABLENAME=:TABLENAME and KEYVALUE=:KEYVALUE",
        PostingParams(table, tvlRecId, keyValue));
    QStringList ids;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString id = rows.Row(i).value(0).toString();
        if (!id.isEmpty()) ids.append(id);
    }
    return ids;
}

void PostingHistory::RecordPostingHistory(const QString& accountingId, const QString& table,
                                          const QVariant& tvlRecId, const QString& keyValue,
                                          firebird::FirebirdTransaction* transaction) {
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
    params.insert("QUICKBOOKSID", accountingId);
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

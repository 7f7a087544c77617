#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvolaqb {

class StagingDatabase;
namespace firebird {
class FirebirdTransaction;
}

// Accounting ids (TxnIDs) held as a hash set, compared without regard to
// letter case: the existing bill ids or the existing journal ids of a batch.
class AccountingIdSet {
public:
    AccountingIdSet() = default;
    explicit AccountingIdSet(const QStringList& ids);
    void Insert(const QString& id) { ids_.insert(id.toCaseFolded()); }
    bool Contains(const QString& id) const { return ids_.contains(id.toCaseFolded()); }
    qsizetype size() const { return ids_.size(); }

private:
    QSet<QString> ids_;
};

// A posting as the history names it.
struct HistoryName {
    QString table;
    QString keyValue;
    QVariant tvlRecId;
};

// FINANCIALHISTORY: which accounting transaction each ERP posting became. A
// posting is named by its TVLRECID (the posting-id query's sum of
// SYSUNIQUEID), its module's table name and its key value.
class PostingHistory {
public:
    explicit PostingHistory(StagingDatabase& db) : db_(db) {}

    // True when a recorded accounting id of the posting is still in the
    // company file: among the existing bill ids for purchase invoices, the
    // existing journal ids for every other module. Always false for suppliers.
    bool IsAlreadyPosted(const QString& sTableName, const QString& keyValue, const QVariant& tvlRecId,
                         const AccountingIdSet& existingBillIds, const AccountingIdSet& existingJournalIds);

    // Whether one of the ids is still in the company file (the existing set
    // of the module's kind; never for suppliers).
    static bool AnyStillHeld(const QString& sTableName, const QStringList& ids,
                             const AccountingIdSet& existingBillIds,
                             const AccountingIdSet& existingJournalIds);

    // The accounting ids the history holds for one posting (a null TVLRECID
    // counts as 0), in no particular order.
    QStringList RecordedIds(const QString& sTableName, const QString& keyValue, const QVariant& tvlRecId,
                            firebird::FirebirdTransaction* transaction = nullptr);
    // The same for many postings, read in one transaction, in their order.
    QList<QStringList> RecordedIds(const QList<HistoryName>& postings);

    // Records the accounting id of a posting just sent, each statement committed
    // as it runs (or inside the given transaction): a new history row, or,
    // where the posting's row already counts (a database that fills
    // SYSUNIQUEID), that row rewritten.
    void RecordPostingHistory(const QString& accountingId, const QString& sTableName,
                              const QVariant& tvlRecId, const QString& keyValue,
                              firebird::FirebirdTransaction* transaction = nullptr);

private:
    StagingDatabase& db_;
};

}  // namespace tarvolaqb

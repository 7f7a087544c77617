#include "engine/PostingRecovery.h"

#include "core/LinkError.h"
#include "engine/PostingTally.h"
#include "gateway/TxnDelete.h"

namespace tarvolaqb {

PendingMessageSet PostingRecovery::Open(const QString& table, const QString& keyValue,
                                        const QVariant& postingId) {
    const PostingContent content = ContentOfRequest(gateway_.Channel().XMLDoc());
    const Amounts totals = RequestTotals(gateway_.Channel().XMLDoc());
    const PendingMessageSet set{NewMessageSetId(),  table,           keyValue,           postingId,
                                content.objectName, content.txnDate, content.entityName, content.digest,
                                totals.debit,       totals.credit};
    store_.OpenMessageSet(set);
    gateway_.Recovery().StampMessageSet(set.messageSetId);
    return set;
}

PostResult PostingRecovery::Settle(const PendingMessageSet& set, PostResult result) {
    if (result.ok || gateway_.Channel().LastRequestReachedProcessor()) {
        // Accepted, or refused: the package keeps nothing of a refused add.
        TxnVersion version;
        if (result.ok) {
            const HeldTxn added = AddedTransaction(gateway_.Channel().XMLResponse(), set.objectName);
            version = {added.editSequence, added.timeModified};
        }
        store_.SettleMessageSet(set, result.ok, result.value, version);
        return result;
    }
    try {
        const QString txnId = Resolve(set);
        if (!txnId.isEmpty()) return {true, QString(), txnId};
    } catch (const std::exception&) {
        // The package is still out of reach: the next run resolves the record.
    }
    return result;
}

// The version of a transaction found again, as the package holds it now: the
// undo compares against it.
TxnVersion PostingRecovery::VersionOf(const QString& objectName, const QString& txnId) {
    if (txnId.isEmpty()) return {};
    const QList<HeldTxn> held = FindHeldTxns(gateway_.Channel(), objectName, {txnId}, true);
    if (held.isEmpty()) return {};
    return {held.first().editSequence, held.first().timeModified};
}

QString PostingRecovery::Resolve(const PendingMessageSet& set) {
    ErrorRecovery& recovery = gateway_.Recovery();
    const MessageSetOutcome outcome = recovery.CheckMessageSet(set.messageSetId, set.objectName);
    QString txnId;
    if (outcome.held)
        txnId = outcome.txnId;
    else
        txnId = recovery.FindByContent({set.objectName, set.txnDate, set.entityName, set.contentDigest});
    store_.SettleMessageSet(set, !txnId.isEmpty(), txnId, VersionOf(set.objectName, txnId));
    return txnId;
}

int PostingRecovery::ResolveOpenSets() {
    int found = 0;
    for (const PendingMessageSet& set : store_.OpenMessageSets()) {
        try {
            if (!Resolve(set).isEmpty()) ++found;
        } catch (const LinkError& error) {
            throw LinkError(
                QStringLiteral("The postings of an interrupted run could not be checked in Reckon: %1")
                    .arg(error.message()));
        }
    }
    store_.FlushMessageSets();
    return found;
}

}  // namespace tarvolaqb

/*
 * Wraps each add sent to the package in a recorded message set, so its outcome can be settled even
 * when the answer is lost. Send opens a set, runs the caller's send and then Settle closes the set
 * from the answer. With no answer, Settle hands over to Resolve, which asks the package's error
 * recovery for the set and falls back to a search by content. ResolveOpenSets runs Resolve over
 * every set still open in the store.
 */
#include "engine/PostingRecovery.h"

#include "core/LinkError.h"
#include "gateway/TxnDelete.h"

namespace tarvolaqb {

namespace {

// The memo Reckon shows for the transaction: a bill's or credit's own, a
// journal's first debit line's.
QString FirstMemo(const PostingValue& posting) {
    if (!posting.IsJournal()) return posting.memo;
    for (const PostingLine& line : posting.lines)
        if (line.side == LineSide::Debit) return line.memo;
    return {};
}

}  // namespace

// The record goes into the store before the id is stamped on the request, so the store holds the
// set for any add that carries the id. The content fields come from ContentOf and serve a later
// search by content.
PendingMessageSet PostingRecovery::Open(const QString& table, const QString& keyValue,
                                        const QVariant& postingId, const PostingValue& posting) {
    const PostingContent content = ContentOf(posting);
    PendingMessageSet set{NewMessageSetId(),
                          table,
                          keyValue,
                          postingId,
                          content.objectName,
                          content.txnDate,
                          content.entityName,
                          content.digest,
                          posting.DebitTotal(),
                          posting.CreditTotal()};
    set.refNumber = posting.refNumber;
    set.memo = FirstMemo(posting);
    set.lineCount = static_cast<int>(posting.lines.size());
    store_.OpenMessageSet(set);
    gateway_.Recovery().StampMessageSet(set.messageSetId);
    return set;
}

// An answer from the processor settles the record directly; the version is filled only on success,
// read from the add's response for the set's object type. Without an answer Resolve decides, and a
// TxnID it finds turns the result into a success with an empty message.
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
    QString txnId;
    try {
        txnId = Resolve(set);
    } catch (const ConnectionNotRestored&) {
        throw;
    } catch (const ProcessorBusy&) {
        throw;
    } catch (const std::exception& error) {
        // Whether the package holds the posting is unknown: it is neither
        // rejected nor sent again. The record stays open for the next run.
        throw LinkError(
            QStringLiteral("Whether Reckon took the posting %1 (%2) could not be found out: %3 The "
                           "run stopped: the batch stays in Pending, and the next run checks the "
                           "posting in Reckon before anything is sent.")
                .arg(set.keyValue, result.message, ErrorText(error)));
    }
    // Nothing found: the failed result is returned unchanged, and Resolve has already settled the
    // record as not accepted.
    if (!txnId.isEmpty()) return {true, QString(), txnId};
    return result;
}

// The version of a transaction found again, as the package holds it now: the
// undo compares against it.
TxnVersion PostingRecovery::VersionOf(const QString& objectName, const QString& txnId) {
    // No TxnID, or no transaction held under it, gives an empty version.
    if (txnId.isEmpty()) return {};
    const QList<HeldTxn> held = FindHeldTxns(gateway_.Channel(), objectName, {txnId}, true);
    if (held.isEmpty()) return {};
    return {held.first().editSequence, held.first().timeModified};
}

PostResult PostingRecovery::Send(const QString& table, const QString& keyValue, const QVariant& postingId,
                                 const PostingValue& posting, const std::function<PostResult()>& send,
                                 const std::function<void()>& sent) {
    // The request text is kept before the first send so that a second attempt can reload it.
    RequestChannel& channel = gateway_.Channel();
    const QString request = channel.XMLDoc().Text();
    // At most two attempts. A second one runs only when the first failed, its connection was lost,
    // and Settle found nothing in the company file.
    for (int attempt = 1;; ++attempt) {
        const PendingMessageSet set = Open(table, keyValue, postingId, posting);
        PostResult result = send();
        sent();
        // Read before Settle, which can send further requests on the same channel.
        const bool lost = channel.LastRequestLostConnection();
        result = Settle(set, result);
        if (result.ok || !lost || attempt == 2) return result;
        // Checked: the package does not hold it, and the connection is open again.
        channel.XMLDoc().Load(request);
    }
}

// A held set yields its TxnID directly; otherwise a match on object, date, entity and digest is
// tried. Either way the record is settled, with the version read back when a TxnID was found.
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

// Only a LinkError is wrapped with context; it stops the loop, and FlushMessageSets runs only when
// every open set has been resolved.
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

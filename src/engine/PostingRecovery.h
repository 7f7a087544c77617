#pragma once

#include <QString>
#include <QVariant>

#include "engine/RunStore.h"
#include "gateway/Gateway.h"

namespace tarvolaqb {

// Closes the window between the package accepting an add and the history
// recording it, with the package's own error recovery. Every add carries a
// new message set id recorded with its posting before it leaves; the record
// is closed once the history knows the outcome. A record left open (the
// process died, or the send ended without an answer) is resolved by asking
// the package for the set's stored answer, or, when it no longer keeps the
// set, by finding the transaction by its content.
class PostingRecovery {
public:
    PostingRecovery(RunStore& store, Gateway& gateway) : store_(store), gateway_(gateway) {}

    // Before the add being built leaves: its message set id, recorded with the posting.
    PendingMessageSet Open(const QString& table, const QString& keyValue, const QVariant& postingId);
    // After the add: an accepted one goes into the history, then the record
    // closes. An add that got no answer is resolved at once: found in the
    // company file it counts as accepted; when even that cannot be asked the
    // record stays open for the next run and the failure is reported.
    PostResult Settle(const PendingMessageSet& set, PostResult result);
    // Resolves every record an interrupted run left open, before anything is
    // sent; the postings found in the company file go into the history. A
    // package that does not answer raises LinkError (nothing may be sent
    // while an outcome is unknown). Returns how many were found.
    int ResolveOpenSets();

private:
    // The TxnID the set's add got, empty when the company file holds none;
    // recorded in the history, and the record closed.
    QString Resolve(const PendingMessageSet& set);
    TxnVersion VersionOf(const QString& objectName, const QString& txnId);

    RunStore& store_;
    Gateway& gateway_;
};

}  // namespace tarvolaqb

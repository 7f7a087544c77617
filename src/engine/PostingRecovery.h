#pragma once

#include <QString>
#include <QVariant>
#include <functional>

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

    // Before the add written from the posting leaves: its message set id,
    // recorded with what error recovery and the posting memory need of it.
    PendingMessageSet Open(const QString& table, const QString& keyValue, const QVariant& postingId,
                           const PostingValue& posting);
    // After the add: an accepted one goes into the history, then the record
    // closes. An add that got no answer (its connection lost and opened
    // again, or a failed call) is resolved at once: found in the company file
    // it counts as accepted. When that cannot be found out, the record stays
    // open for the next run and LinkError stops the run: a posting the
    // package may hold is never reported rejected.
    PostResult Settle(const PendingMessageSet& set, PostResult result);
    // The add in the request document, written from the posting, sent with
    // error recovery: Open, the send, then Settle. sent() runs after each send, while the document
    // still holds the add. An add whose connection was lost (and opened
    // again) that the package turns out not to hold never reached it: it is
    // sent once more.
    PostResult Send(const QString& table, const QString& keyValue, const QVariant& postingId,
                    const PostingValue& posting, const std::function<PostResult()>& send,
                    const std::function<void()>& sent);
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

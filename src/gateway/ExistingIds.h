#pragma once

#include <QString>
#include <QStringList>

#include "gateway/RequestChannel.h"

namespace tarvolaqb {

// The most TxnIDs one existence query names: the request and its answer stay
// small whatever the number of postings the history knows.
inline constexpr int kTxnIdsPerQuery = 100;

// A transaction the company file holds, with its version when asked for it.
struct HeldTxn {
    QString txnId;
    QString editSequence;
    QString timeModified;
};

// The transactions of one kind the company file holds among these ids, read
// as the existence check reads them (below); with their EditSequence and
// TimeModified when withVersion is set.
QList<HeldTxn> FindHeldTxns(RequestChannel& channel, const QString& object, const QStringList& ids,
                            bool withVersion);

// Which of these transactions of one kind ("Bill", "VendorCredit",
// "JournalEntry") the company file still holds: queries naming the ids
// (kTxnIdsPerQuery at most each, only the TxnID asked back), no query at all
// for an empty list. An id the package does not hold is simply not among those
// returned. A query that fails raises LinkError: postings that could not be
// checked must never be taken for postings to send again.
QStringList FindExistingTxnIds(RequestChannel& channel, const QString& object, const QStringList& ids);

// Each id once, in the order first met, without regard to letter case; empty ids left out.
QStringList DistinctIds(const QStringList& ids);

// Whether an id is among the existing ids, in any letter case.
bool ContainsId(const QStringList& ids, const QString& id);

}  // namespace tarvolaqb

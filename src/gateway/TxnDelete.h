#pragma once

#include <QString>

#include "gateway/ExistingIds.h"
#include "gateway/RequestChannel.h"

namespace tarvolaqb {

// The package's status for an object it cannot find.
inline const QString kObjectNotFoundStatus = QStringLiteral("3120");

// What the package answered to a delete.
struct DeleteOutcome {
    bool deleted = false;   // TxnDelRs with status 0
    bool notFound = false;  // 3120: the transaction is no longer in the company file
    bool reached = false;   // the package answered at all
    QString statusCode;
    QString message;
};

// Deletes one bill, vendor credit or journal entry (object "Bill",
// "VendorCredit", "JournalEntry") by its TxnID with TxnDelRq. The request
// carries no EditSequence: the caller compares the version first.
DeleteOutcome DeleteTransaction(RequestChannel& channel, const QString& object, const QString& txnId);

// The TxnID, EditSequence and TimeModified of the transaction the last add
// answered (object + "AddRs" / object + "Ret"); empty when there is none.
HeldTxn AddedTransaction(const ResponseDocument& response, const QString& object);

}  // namespace tarvolaqb

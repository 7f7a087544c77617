#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "gateway/RequestChannel.h"

namespace tarvolaqb {

// One transaction as the company file holds it now, read back by TxnID.
// Its debit and credit totals are worked out from its lines as the link
// works them out from the lines it sends: a journal's debit and credit lines
// with their tax; a bill's or supplier credit's expense line amounts on both
// sides. The payables total is the header's (a bill's AmountDue, a supplier
// credit's CreditAmount taken off).
struct AnsweredTxn {
    QString txnId;
    QString editSequence;
    QString timeModified;
    QString txnDate;
    bool amountsGiven = false;  // the lines were answered: debit and credit are known
    double debit = 0;
    double credit = 0;
    bool linesGiven = false;  // the package answered the lines (IncludeLineItems)
    int lineCount = 0;
    double gst = 0;  // the lines' tax; known only with the lines
    bool payablesGiven = false;
    double payables = 0;  // a bill adds to what is owed, a supplier credit takes off
    QString refNumber;
    // The memo Reckon shows first: a bill's or credit's own, a journal's
    // first debit line's (known only with the lines).
    bool memoGiven = false;
    QString memo;
};

// What the company file answered about a list of transactions of one kind.
struct TxnLookup {
    QHash<QString, AnsweredTxn> held;  // by case-folded TxnID
    QSet<QString> unchecked;           // case-folded TxnIDs whose query the package refused
    bool linesRefused = false;         // the package refused IncludeLineItems: presence and versions only
    QString refusal;                   // the package's message for a refused query
    int queries = 0;

    const AnsweredTxn* Find(const QString& txnId) const;
    bool Checked(const QString& txnId) const { return !unchecked.contains(txnId.toCaseFolded()); }
};

// Reads these transactions of one kind ("Bill", "VendorCredit",
// "JournalEntry") back from the company file by TxnID, kTxnIdsPerQuery at
// most per query, asking only the elements the comparison needs. The lines
// are asked for with IncludeLineItems; when the package refuses it, the same
// ids are asked again without, for presence and version alone. A query the
// package refuses even so leaves its ids unchecked; an id the package does
// not hold is simply not among those held. A request that cannot reach the
// package raises LinkError.
// askLines false: the package is known to refuse IncludeLineItems, so the
// lines are not asked for at all (linesRefused is set).
TxnLookup LookUpTxns(RequestChannel& channel, const QString& kind, const QStringList& txnIds,
                     bool askLines = true);

// The transaction of one Ret element (exposed for the tests of the amounts).
AnsweredTxn AnsweredTxnFromRet(const QString& kind, const pugi::xml_node& ret);

}  // namespace tarvolaqb

/*
 * Builds and sends a TxnDelRq through the shared request channel, and reads the TxnID,
 * EditSequence and TimeModified from an add response.
 */
#include "gateway/TxnDelete.h"

namespace tarvolaqb {

DeleteOutcome DeleteTransaction(RequestChannel& channel, const QString& object, const QString& txnId) {
    const QString txn = QStringLiteral("Txn");
    const QString del = QStringLiteral("Del");
    // "Txn" plus "Del" gives the TxnDelRq element under a fresh envelope.
    pugi::xml_node request = channel.StartMessage(txn, del, channel.CounterRequestId());
    AppendElement(request, QStringLiteral("TxnDelType"), object);
    AppendElement(request, QStringLiteral("TxnID"), txnId);
    if (channel.Mode().fullDebug) channel.Ui().ShowRequestXml(channel.XMLDoc().Text(), false);
    DeleteOutcome outcome;
    // An empty path makes SendRequest's value lookup return empty text.
    QString noValue;
    outcome.deleted = channel.SendRequest(txn, del, channel.XMLDoc().Text(), outcome.message, noValue);
    outcome.reached = channel.LastRequestReachedProcessor();
    // Without an answer there is no status to read, so statusCode and notFound stay at their
    // defaults.
    if (!outcome.reached) {
        outcome.deleted = false;
        return outcome;
    }
    outcome.statusCode = channel.GetResponseValue(QStringLiteral("TxnDelRs"), QStringLiteral("statusCode"));
    // The status is compared as text with "3120".
    outcome.notFound = outcome.statusCode == kObjectNotFoundStatus;
    return outcome;
}

HeldTxn AddedTransaction(const ResponseDocument& response, const QString& object) {
    // Null nodes from a missing AddRs or Ret element chain through, so the three values come back
    // empty instead of failing.
    const pugi::xml_node ret = response.ResponseElement(object + QStringLiteral("AddRs"))
                                   .child((object + QStringLiteral("Ret")).toUtf8().constData());
    return {NodeText(ret.child("TxnID")), NodeText(ret.child("EditSequence")),
            NodeText(ret.child("TimeModified"))};
}

}  // namespace tarvolaqb

/*
 * Asks the company file which of a set of transaction ids it still holds. FindHeldTxns first folds
 * the ids to distinct values ignoring letter case, then sends one query for each slice of at most
 * kTxnIdsPerQuery ids and collects every returned Ret element. FindExistingTxnIds keeps only the
 * ids from that result, and ContainsId matches ids ignoring letter case.
 */
#include "gateway/ExistingIds.h"

#include <QSet>

#include "core/LinkError.h"

namespace tarvolaqb {

QStringList DistinctIds(const QStringList& ids) {
    QSet<QString> seen;
    QStringList distinct;
    for (const QString& id : ids) {
        // The case-folded id is the key, but the first spelling is what is kept: {"ab", "AB", ""}
        // gives {"ab"}.
        if (id.isEmpty() || seen.contains(id.toCaseFolded())) continue;
        seen.insert(id.toCaseFolded());
        distinct.append(id);
    }
    return distinct;
}

QList<HeldTxn> FindHeldTxns(RequestChannel& channel, const QString& object, const QStringList& ids,
                            bool withVersion) {
    // An empty or all-blank id list leaves the loop below unrun, so no request is sent.
    const QStringList asked = DistinctIds(ids);
    const QString query = QStringLiteral("Query");
    const QByteArray retName = (object + QStringLiteral("Ret")).toUtf8();
    QList<HeldTxn> found;
    // With 250 distinct ids the slices start at 0, 100 and 200, giving three queries of 100, 100
    // and 50 ids.
    for (qsizetype start = 0; start < asked.size(); start += kTxnIdsPerQuery) {
        pugi::xml_node request = channel.StartMessage(object, query, channel.CounterRequestId());
        for (const QString& id : asked.mid(start, kTxnIdsPerQuery))
            AppendElement(request, QStringLiteral("TxnID"), id);
        // Asks back only the TxnID, plus the version fields when withVersion is set, to keep the
        // answer small.
        AppendElement(request, QStringLiteral("IncludeRetElement"), QStringLiteral("TxnID"));
        if (withVersion) {
            AppendElement(request, QStringLiteral("IncludeRetElement"), QStringLiteral("TimeModified"));
            AppendElement(request, QStringLiteral("IncludeRetElement"), QStringLiteral("EditSequence"));
        }
        // In full debug mode the request is shown before it is sent.
        if (channel.Mode().fullDebug) channel.Ui().ShowRequestXml(channel.XMLDoc().Text(), false);
        QString message;
        QString noValue;
        // The package answers ids it does not hold with a warning (500) beside
        // the ones it found; only an error or a failed send stops the check.
        if (!channel.SendRequest(object, query, channel.XMLDoc().Text(), message, noValue))
            throw LinkError(
                QStringLiteral("The transactions already posted could not be checked (%1 query): %2")
                    .arg(object, message));
        const pugi::xml_node response =
            channel.XMLResponse().ResponseElement(object + QStringLiteral("QueryRs"));
        // Ids come back as the package spells them, so callers should compare them with
        // ContainsId.
        for (pugi::xml_node ret : response.children(retName.constData()))
            found.append({NodeText(ret.child("TxnID")), NodeText(ret.child("EditSequence")),
                          NodeText(ret.child("TimeModified"))});
    }
    return found;
}

QStringList FindExistingTxnIds(RequestChannel& channel, const QString& object, const QStringList& ids) {
    QStringList found;
    for (const HeldTxn& txn : FindHeldTxns(channel, object, ids, false)) found.append(txn.txnId);
    return found;
}

bool ContainsId(const QStringList& ids, const QString& id) {
    return ids.contains(id, Qt::CaseInsensitive);
}

}  // namespace tarvolaqb

#include "gateway/TxnLookup.h"

#include "core/LinkError.h"
#include "gateway/ExistingIds.h"

namespace tarvolaqb {

namespace {

double AmountOf(const pugi::xml_node& parent, const char* name) {
    return NodeText(parent.child(name)).toDouble();
}

// The elements asked back: identity and version, the date, the header total
// and (with the lines) the lines themselves.
QStringList AskedElements(const QString& kind, bool withLines) {
    QStringList elements = {QStringLiteral("TxnID"), QStringLiteral("TimeModified"),
                            QStringLiteral("EditSequence"), QStringLiteral("TxnDate"),
                            QStringLiteral("RefNumber")};
    if (kind == QLatin1String("Bill")) elements << QStringLiteral("AmountDue") << QStringLiteral("Memo");
    if (kind == QLatin1String("VendorCredit"))
        elements << QStringLiteral("CreditAmount") << QStringLiteral("Memo");
    if (!withLines) return elements;
    if (kind == QLatin1String("JournalEntry"))
        elements << QStringLiteral("JournalDebitLine") << QStringLiteral("JournalCreditLine");
    else
        elements << QStringLiteral("ExpenseLineRet");
    return elements;
}

// One query for a slice of ids; false when the package refused it.
bool AskSlice(RequestChannel& channel, const QString& kind, const QStringList& ids, bool withLines,
              TxnLookup& lookup) {
    const QString query = QStringLiteral("Query");
    pugi::xml_node request = channel.StartMessage(kind, query, channel.CounterRequestId());
    for (const QString& id : ids) AppendElement(request, QStringLiteral("TxnID"), id);
    if (withLines) AppendElement(request, QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    for (const QString& element : AskedElements(kind, withLines))
        AppendElement(request, QStringLiteral("IncludeRetElement"), element);
    if (channel.Mode().fullDebug) channel.Ui().ShowRequestXml(channel.XMLDoc().Text(), false);
    QString message;
    QString noValue;
    ++lookup.queries;
    // Ids the package does not hold come back as a warning (500) beside the
    // ones it found; only an error means the query itself was refused.
    if (!channel.SendRequest(kind, query, channel.XMLDoc().Text(), message, noValue)) {
        // An edition without IncludeLineItems fails the whole request, as it
        // fails anything outside its schema, instead of answering a status:
        // the same ids are asked again without it, and only that failing
        // means the company file cannot be read.
        if (!channel.LastRequestReachedProcessor() && !withLines)
            throw LinkError(
                QStringLiteral("The company file could not be read (%1 query): %2").arg(kind, message));
        lookup.refusal = message;
        return false;
    }
    const QByteArray retName = (kind + QStringLiteral("Ret")).toUtf8();
    const pugi::xml_node response = channel.XMLResponse().ResponseElement(kind + QStringLiteral("QueryRs"));
    for (pugi::xml_node ret : response.children(retName.constData())) {
        AnsweredTxn held = AnsweredTxnFromRet(kind, ret);
        held.linesGiven = withLines;
        if (withLines) held.amountsGiven = true;
        lookup.held.insert(held.txnId.toCaseFolded(), held);
    }
    return true;
}

}  // namespace

const AnsweredTxn* TxnLookup::Find(const QString& txnId) const {
    const auto found = held.constFind(txnId.toCaseFolded());
    return found == held.constEnd() ? nullptr : &*found;
}

AnsweredTxn AnsweredTxnFromRet(const QString& kind, const pugi::xml_node& ret) {
    AnsweredTxn held;
    held.txnId = NodeText(ret.child("TxnID"));
    held.editSequence = NodeText(ret.child("EditSequence"));
    held.timeModified = NodeText(ret.child("TimeModified"));
    held.txnDate = NodeText(ret.child("TxnDate"));
    held.refNumber = NodeText(ret.child("RefNumber"));
    if (kind == QLatin1String("JournalEntry")) {
        if (const pugi::xml_node first = ret.child("JournalDebitLine")) {
            held.memoGiven = true;
            held.memo = NodeText(first.child("Memo"));
        }
        for (pugi::xml_node line : ret.children("JournalDebitLine")) {
            held.debit += AmountOf(line, "Amount") + AmountOf(line, "TaxAmount");
            held.gst += AmountOf(line, "TaxAmount");
            ++held.lineCount;
        }
        for (pugi::xml_node line : ret.children("JournalCreditLine")) {
            held.credit += AmountOf(line, "Amount") + AmountOf(line, "TaxAmount");
            held.gst -= AmountOf(line, "TaxAmount");
            ++held.lineCount;
        }
        return held;
    }
    const bool credit = kind == QLatin1String("VendorCredit");
    held.memoGiven = true;  // asked back with the header; absent when the transaction has none
    held.memo = NodeText(ret.child("Memo"));
    const pugi::xml_node total = ret.child(credit ? "CreditAmount" : "AmountDue");
    if (total) {
        held.payablesGiven = true;
        held.payables = (credit ? -1 : 1) * NodeText(total).toDouble();
    }
    for (pugi::xml_node line : ret.children("ExpenseLineRet")) {
        held.debit += AmountOf(line, "Amount");
        held.gst += (credit ? -1 : 1) * AmountOf(line, "TaxAmount");
        ++held.lineCount;
    }
    held.credit = held.debit;
    return held;
}

TxnLookup LookUpTxns(RequestChannel& channel, const QString& kind, const QStringList& txnIds, bool askLines) {
    const QStringList asked = DistinctIds(txnIds);
    TxnLookup lookup;
    bool withLines = askLines;
    lookup.linesRefused = !askLines;
    for (qsizetype start = 0; start < asked.size(); start += kTxnIdsPerQuery) {
        const QStringList slice = asked.mid(start, kTxnIdsPerQuery);
        if (withLines) {
            if (AskSlice(channel, kind, slice, true, lookup)) continue;
            if (AskSlice(channel, kind, slice, false, lookup)) {
                // The oldest editions lack IncludeLineItems: from here on the
                // versions and header totals alone.
                withLines = false;
                lookup.linesRefused = true;
                continue;
            }
        } else if (AskSlice(channel, kind, slice, false, lookup)) {
            continue;
        }
        for (const QString& id : slice) lookup.unchecked.insert(id.toCaseFolded());
    }
    return lookup;
}

}  // namespace tarvolaqb

#include "gateway/ErrorRecovery.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>
#include <cmath>

#include "core/LinkError.h"

namespace tarvolaqb {

namespace {

const QString kJournal = QStringLiteral("JournalEntry");

QString Child(const pugi::xml_node& node, const char* name) {
    return NodeText(node.child(name));
}

// Amounts compare as cents: "12.5" and "12.50" are one amount.
qint64 Cents(const QString& amount) {
    return std::llround(amount.toDouble() * 100);
}

// Sends the request in the document; asked once more when the connection was
// lost and opened again (these requests change nothing).
QString SendAndCheck(RequestChannel& channel, const QString& object, const QString& operation,
                     const QString& valuePath = {}) {
    const QString request = channel.XMLDoc().Text();
    QString message;
    QString value = valuePath;
    channel.SendRequest(object, operation, request, message, value);
    if (!channel.LastRequestReachedProcessor() && channel.LastRequestLostConnection()) {
        value = valuePath;
        channel.SendRequest(object, operation, request, message, value);
    }
    if (!channel.LastRequestReachedProcessor())
        throw LinkError(QStringLiteral("Reckon did not answer the error recovery request: %1").arg(message));
    return value;
}

// The package compares names without regard to letter case or surrounding
// blanks, and keeps memos and reference numbers as typed around blanks it
// does not show; the digest sees them as it does.
QString NameKey(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// What a digest is made of, from a request or answer element or from a
// posting: for journals the lines (element name, memo, cents).
struct DigestLine {
    QString element;
    QString memo;
    qint64 cents = 0;
};
struct DigestSource {
    QString objectName;
    QString txnDate;
    QString refNumber;
    QString vendor;
    QString memo;
    QList<DigestLine> lines;
};

DigestSource SourceOf(const QString& objectName, const pugi::xml_node& transaction) {
    DigestSource source{objectName,
                        Child(transaction, "TxnDate"),
                        Child(transaction, "RefNumber"),
                        NodeText(transaction.child("VendorRef").child("FullName")),
                        Child(transaction, "Memo"),
                        {}};
    for (const pugi::xml_node line : transaction.children()) {
        const std::string_view name = line.name();
        if (name != "JournalDebitLine" && name != "JournalCreditLine") continue;
        source.lines.append(
            {QString::fromUtf8(line.name()), Child(line, "Memo"), Cents(Child(line, "Amount"))});
    }
    return source;
}

DigestSource SourceOf(const PostingValue& posting) {
    DigestSource source{posting.objectName, posting.txnDate, posting.refNumber,
                        posting.vendor,     posting.memo,    {}};
    for (const PostingLine& line : posting.lines) {
        if (line.side == LineSide::Expense) continue;
        source.lines.append({line.side == LineSide::Debit ? QStringLiteral("JournalDebitLine")
                                                          : QStringLiteral("JournalCreditLine"),
                             line.memo, line.amount});
    }
    return source;
}

// The parts of a transaction's digest, exactly as sent (exact) or as the
// package compares them.
QString Digest(const DigestSource& source, bool exact) {
    const auto text = [exact](const QString& value) { return exact ? value : value.trimmed(); };
    QStringList parts{source.objectName, source.txnDate, text(source.refNumber)};
    if (source.objectName == kJournal) {
        QStringList lines;
        for (const DigestLine& line : source.lines)
            lines.append(line.element + QLatin1Char('\x1f') + text(line.memo) + QLatin1Char('\x1f') +
                         QString::number(line.cents));
        lines.sort();  // a multiset: the package need not give the lines back in the order sent
        parts << lines;
    } else {
        parts << (exact ? source.vendor : NameKey(source.vendor)) << text(source.memo);
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QLatin1Char('\x1e')).toUtf8(), QCryptographicHash::Sha1).toHex());
}

}  // namespace

QString NewMessageSetId() {
    // 9 characters of milliseconds in base 36, a dash, 12 random hex digits.
    const QString time = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    const QString random = QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 16);
    return (time + QLatin1Char('-') + random.rightJustified(12, QLatin1Char('0'))).toUpper();
}

QString ContentDigest(const QString& objectName, const pugi::xml_node& transaction) {
    return Digest(SourceOf(objectName, transaction), false);
}

PostingContent ContentOf(const PostingValue& posting) {
    return {posting.objectName, posting.txnDate, posting.vendor, Digest(SourceOf(posting), false)};
}

void ErrorRecovery::StampMessageSet(const QString& messageSetId) {
    pugi::xml_node messages = channel_.XMLDoc().Find({"QBXMLMsgsRq"});
    if (!messages) return;
    pugi::xml_attribute id = messages.attribute("newMessageSetID");
    if (!id) id = messages.append_attribute("newMessageSetID");
    id.set_value(messageSetId.toUtf8().constData());
}

MessageSetOutcome ErrorRecovery::CheckMessageSet(const QString& messageSetId, const QString& objectName) {
    channel_.StartRequest(QString::fromLatin1(RequestChannel::kVersion));
    pugi::xml_node messages = AppendElement(channel_.XMLDoc().Root(), QStringLiteral("QBXMLMsgsRq"));
    messages.append_attribute("onError").set_value("stopOnError");
    messages.append_attribute("oldMessageSetID").set_value(messageSetId.toUtf8().constData());
    const QString txnId =
        SendAndCheck(channel_, objectName, QStringLiteral("Add"), objectName + QStringLiteral("Ret;TxnID"));

    const pugi::xml_node answer = channel_.XMLResponse().Root().child("QBXMLMsgsRs");
    const pugi::xml_node rs = channel_.XMLResponse().ResponseElement(objectName + QStringLiteral("AddRs"));
    MessageSetOutcome outcome;
    outcome.held =
        QString::fromUtf8(answer.attribute("messageSetStatusCode").value()) == QLatin1String("0") && rs;
    outcome.added = outcome.held &&
                    QString::fromUtf8(rs.attribute("statusSeverity").value()) != QLatin1String("Error") &&
                    !txnId.isEmpty();
    if (outcome.added) outcome.txnId = txnId;
    return outcome;
}

QString ErrorRecovery::FindByContent(const PostingContent& content) {
    pugi::xml_node query =
        channel_.StartMessage(content.objectName, QStringLiteral("Query"), channel_.CounterRequestId());
    if (!content.txnDate.isEmpty()) {
        pugi::xml_node range = AppendElement(query, QStringLiteral("TxnDateRangeFilter"));
        AppendElement(range, QStringLiteral("FromTxnDate"), content.txnDate);
        AppendElement(range, QStringLiteral("ToTxnDate"), content.txnDate);
    }
    const bool journal = content.objectName == kJournal;
    if (!journal)
        AppendElement(AppendElement(query, QStringLiteral("EntityFilter")), QStringLiteral("FullName"),
                      content.entityName.trimmed());
    else
        AppendElement(query, QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    // A search the package refuses or cannot answer says nothing about what
    // it holds: the posting's fate stays unknown and it is not sent again.
    const auto unknown = [&](const QString& why) {
        return LinkError(
            (journal
                 ? QStringLiteral("Reckon could not be searched for the journal entry with its lines "
                                  "(IncludeLineItems), so whether it holds the posting is unknown: %1")
                 : QStringLiteral("Reckon could not be searched for the %1, so whether it holds the "
                                  "posting is unknown: %2")
                       .arg(content.objectName == QLatin1String("Bill") ? QStringLiteral("bill")
                                                                        : QStringLiteral("vendor credit")))
                .arg(why));
    };
    try {
        SendAndCheck(channel_, content.objectName, QStringLiteral("Query"));
    } catch (const ConnectionNotRestored&) {
        throw;
    } catch (const LinkError& error) {
        throw unknown(error.message());
    }

    const QByteArray ret = (content.objectName + QStringLiteral("Ret")).toLatin1();
    const pugi::xml_node rs =
        channel_.XMLResponse().ResponseElement(content.objectName + QStringLiteral("QueryRs"));
    const QString statusCode = QString::fromUtf8(rs.attribute("statusCode").value());
    // 1: nothing matches the filter.
    if (statusCode == QLatin1String("1")) return {};
    if (statusCode != QLatin1String("0"))
        throw unknown(QStringLiteral("%1 (status %2)")
                          .arg(QString::fromUtf8(rs.attribute("statusMessage").value()),
                               statusCode.isEmpty() ? QStringLiteral("missing") : statusCode));
    for (const pugi::xml_node transaction : rs.children(ret.constData())) {
        // Also the digest of a posting opened before names were compared as the package does.
        const DigestSource held = SourceOf(content.objectName, transaction);
        if (Digest(held, false) == content.digest || Digest(held, true) == content.digest)
            return Child(transaction, "TxnID");
    }
    return {};
}

}  // namespace tarvolaqb

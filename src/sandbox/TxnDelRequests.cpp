#include <QDate>

#include "sandbox/CompanyPreferences.h"
#include "sandbox/RequestContext.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {

namespace {

// The transaction's name in the package's messages.
QString TransactionWords(const QString& kind) {
    if (kind == QLatin1String("JournalEntry")) return QStringLiteral("General Journal transaction");
    if (kind == QLatin1String("VendorCredit")) return QStringLiteral("Bill Credit transaction");
    return kind + QStringLiteral(" transaction");
}

// DD/MM/YYYY, as the Australian edition shows dates.
QString ShownDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// TxnDelRq: removes the transaction and what it posted. A TxnID the file does
// not hold as that kind is an unknown object (3120); one dated on or before
// the closing date is refused (3161) and stays.
Status HandleTxnDel(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response) {
    const QString kind = ChildText(request, "TxnDelType");
    const QString txnId = ChildText(request, "TxnID");
    CompanyFile& file = context.file;
    QSqlQuery& query = file.Run(
        QStringLiteral("SELECT txn_date, ref_number FROM txn WHERE txn_id = ? AND kind = ?"), {txnId, kind});
    if (!query.next()) return ObjectNotFound(txnId);
    const QDate txnDate = QDate::fromString(query.value(0).toString(), Qt::ISODate);
    const QString refNumber = query.value(1).toString();
    file.FinishStatements();
    const QDate closing = ClosingDate(file);
    if (closing.isValid() && txnDate <= closing)
        return DatedOnOrBeforeClosing(TransactionWords(kind), ShownDate(closing));
    file.Run(QStringLiteral("DELETE FROM posting WHERE txn_id = ?"), {txnId});
    file.Run(QStringLiteral("DELETE FROM txn WHERE txn_id = ?"), {txnId});
    AppendText(response, "TxnDelType", kind);
    AppendText(response, "TxnID", txnId);
    AppendText(response, "TimeDeleted", CompanyFile::Now());
    if (!refNumber.isEmpty()) AppendText(response, "RefNumber", refNumber);
    return Status::Ok();
}

}  // namespace tarvolaqb::sandbox

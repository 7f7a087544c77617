/*
 * Keeps the closing date in a name/value preference table, and imitates an edit made inside the
 * package to one stored transaction. Reading checks sqlite_master first and returns a null date
 * when the table is absent, so only SetClosingDate creates the table, inside a CompanyTransaction.
 * TouchTransaction reads a txn row, adds " (edited)" to a memo in its XML body, and writes the row
 * back with a new edit sequence and time stamp in one transaction.
 */
#include "sandbox/CompanyPreferences.h"

#include "core/LinkError.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {

namespace {

const QString kClosingDate = QStringLiteral("closing_date");

// Files made before the preferences existed have no table: made when first
// written, so that reading never changes a file.
bool HasPreferences(CompanyFile& file) {
    QSqlQuery& query = file.Run(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='preference'"));
    return query.next() && query.value(0).toInt() > 0;
}

// The memo an edit changes: the transaction's own, else its first line's.
pugi::xml_node MemoToEdit(pugi::xml_node body) {
    if (pugi::xml_node memo = body.child("Memo")) return memo;
    for (pugi::xml_node child : body.children())
        if (pugi::xml_node memo = child.child("Memo")) return memo;
    return {};
}

}  // namespace

QDate ClosingDate(CompanyFile& file) {
    if (!HasPreferences(file)) return {};
    QSqlQuery& query =
        file.Run(QStringLiteral("SELECT value FROM preference WHERE name = ?"), {kClosingDate});
    // A missing row or a value that does not parse as an ISO date both give a null date, the same
    // as no closing date.
    const QDate date = query.next() ? QDate::fromString(query.value(0).toString(), Qt::ISODate) : QDate();
    // Ends the cached read so no snapshot outlives this call.
    file.FinishStatements();
    return date;
}

void SetClosingDate(CompanyFile& file, const QDate& date) {
    CompanyTransaction transaction(file);
    file.Run(QStringLiteral("CREATE TABLE IF NOT EXISTS preference (name TEXT PRIMARY KEY, value TEXT)"));
    // Delete then insert keeps one row per name. A null date stops after the delete, which clears
    // the setting.
    file.Run(QStringLiteral("DELETE FROM preference WHERE name = ?"), {kClosingDate});
    if (date.isValid())
        file.Run(QStringLiteral("INSERT INTO preference (name, value) VALUES (?, ?)"),
                 {kClosingDate, date.toString(Qt::ISODate)});
    transaction.Commit();
}

void TouchTransaction(CompanyFile& file, const QString& txnId) {
    CompanyTransaction transaction(file);
    QSqlQuery& query =
        file.Run(QStringLiteral("SELECT edit_sequence, body FROM txn WHERE txn_id = ?"), {txnId});
    if (!query.next())
        throw LinkError(QStringLiteral("The company file holds no transaction %1.").arg(txnId));
    const QString editSequence = query.value(0).toString();
    pugi::xml_document document;
    pugi::xml_node body = ParseFragment(document, query.value(1).toString());
    // The body and edit sequence are copied out first, so the cached select's read is ended before
    // the same row is rewritten.
    file.FinishStatements();
    // Looks at the body's own Memo, then at its direct children's. With no memo, the text stays as
    // it was but the edit sequence and TimeModified still change.
    if (pugi::xml_node memo = MemoToEdit(body))
        memo.text().set(Utf8(Text(memo) + QStringLiteral(" (edited)")).c_str());
    file.Run(QStringLiteral("UPDATE txn SET edit_sequence = ?, time_modified = ?, body = ? WHERE txn_id = ?"),
             {file.NextEditSequence(editSequence), CompanyFile::Now(), SerializeChildren(body), txnId});
    transaction.Commit();
}

}  // namespace tarvolaqb::sandbox

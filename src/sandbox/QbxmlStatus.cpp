/*
 * Factory functions build the Status values a response carries, pairing a code and severity with
 * fixed wording into which the offending values are substituted. Every factory except NoMatch and
 * ObjectsNotFound goes through Status::Error, so its severity is "Error". The query handlers
 * either return a Status directly or throw it inside a StatusError.
 */
#include "sandbox/QbxmlStatus.h"

namespace tarvolaqb::sandbox {

QString ParseErrorMessage() {
    return QStringLiteral("QuickBooks found an error when parsing the provided XML text stream.");
}

Status NoMatch() {
    // Code 1 with severity Info is what the query handlers return when no row matched, so an empty
    // result is not an error.
    return {1, QStringLiteral("Info"),
            QStringLiteral("A query request did not find a matching object in QuickBooks")};
}

Status ObjectsNotFound(const QString& value) {
    // The severity is Warn, not Error, so IsError stays false and the Rets already appended are
    // still answered.
    return {500, QStringLiteral("Warn"),
            QStringLiteral(
                "The query request has not been fully completed. There was a required element (\"%1\") "
                "that could not be found in QuickBooks.")
                .arg(value)};
}

Status StringTooLong(const QString& value, const QString& field) {
    // Multi-argument arg fills %1 and %2 in a single pass, so a value that itself contains "%2" is
    // not substituted again.
    return Status::Error(
        3070, QStringLiteral("The string \"%1\" in the field \"%2\" is too long.").arg(value, field));
}

Status NameInUse(const QString& name) {
    return Status::Error(3100,
                         QStringLiteral("The name \"%1\" of the list element is already in use.").arg(name));
}

Status InvalidReference(const QString& listType, const QString& name, const QString& where) {
    // listType goes in unquoted, name goes in quoted, and where ends the first sentence; the
    // double spaces after each full stop are part of the text.
    return Status::Error(3140,
                         QStringLiteral("There is an invalid reference to QuickBooks %1 \"%2\" in the %3.  "
                                        "QuickBooks error message: Invalid argument.  The specified record "
                                        "does not exist in the list.")
                             .arg(listType, name, where));
}

Status EditSequenceOutOfDate(const QString& sequence) {
    return Status::Error(3200,
                         QStringLiteral("The provided edit sequence \"%1\" is out-of-date.").arg(sequence));
}

Status InvalidObjectId(const QString& id, const QString& field) {
    return Status::Error(
        3000, QStringLiteral("The given object ID \"%1\" in the field \"%2\" is invalid.").arg(id, field));
}

Status BadBoolean(const QString& value, const QString& field) {
    return Status::Error(
        3010,
        QStringLiteral("There was an error when converting the boolean value \"%1\" in the field \"%2\"")
            .arg(value, field));
}

Status BadDate(const QString& value, const QString& field) {
    return Status::Error(
        3020, QStringLiteral("There was an error when converting the date value \"%1\" in the field \"%2\"")
                  .arg(value, field));
}

Status BadNumber(const QString& kind, const QString& value, const QString& field) {
    // kind names the sort of value in the text: BadNumber("integer", "x1", "Qty") yields
    // converting the integer "x1" in the field "Qty".
    return Status::Error(
        3040, QStringLiteral("There was an error when converting the %1 \"%2\" in the field \"%3\"")
                  .arg(kind, value, field));
}

Status BadRequestId(const QString& id) {
    return Status::Error(
        1060, QStringLiteral("The request ID \"%1\" is invalid, possibly too long, max 50 chars.").arg(id));
}

Status SaveError(const QString& what, const QString& reason) {
    return Status::Error(
        3180,
        QStringLiteral("There was an error when saving a %1.  Reckon error message: %2").arg(what, reason));
}

Status ObjectNotFound(const QString& id) {
    return Status::Error(3120,
                         QStringLiteral("Object \"%1\" specified in the request cannot be found.  QuickBooks "
                                        "error message: Invalid argument.  The specified record does not "
                                        "exist in the list.")
                             .arg(id));
}

Status DatedOnOrBeforeClosing(const QString& what, const QString& closingDate) {
    return Status::Error(3161, QStringLiteral("There was an error when deleting a %1.  Reckon error message: "
                                              "The transaction is dated on or before the closing date (%2) "
                                              "and cannot be deleted.")
                                   .arg(what, closingDate));
}

// element is inserted as given; the query handlers pass either an element name or a name followed
// by its value, such as "DateMacro " plus the macro.
Status NotSupported(const QString& element) {
    return Status::Error(3250,
                         QStringLiteral("This feature is not enabled or not available in this version of "
                                        "QuickBooks: the sandbox company does not support %1.")
                             .arg(element));
}

QString JournalNotInBalanceMessage() {
    // Deriving this from SaveError keeps the journal text identical to the 3180 wording; only the
    // message is kept, and the code and severity are dropped.
    return SaveError(QStringLiteral("General Journal transaction"),
                     QStringLiteral("Transaction not in balance."))
        .message;
}

}  // namespace tarvolaqb::sandbox

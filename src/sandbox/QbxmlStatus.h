#pragma once

#include <QString>
#include <stdexcept>

namespace tarvolaqb::sandbox {

// The status a request's response element carries.
struct Status {
    int code = 0;
    QString severity = QStringLiteral("Info");
    QString message = QStringLiteral("Status OK");

    bool IsError() const { return severity == QLatin1String("Error"); }
    static Status Ok() { return {}; }
    static Status Error(int code, const QString& message) { return {code, QStringLiteral("Error"), message}; }
};

// Thrown anywhere inside the handling of a request to answer it with an error
// status; the store rolls back whatever the request had changed.
struct StatusError : std::exception {
    explicit StatusError(Status s) : status(std::move(s)) {}
    const char* what() const noexcept override { return "qbXML status error"; }
    Status status;
};

// The message ProcessRequest fails with for a document the package cannot
// parse or that breaks the schema: no response document is given.
QString ParseErrorMessage();

// The package's status texts, built from its published wording.
Status NoMatch();                              // 1
Status ObjectsNotFound(const QString& value);  // 500, a warning: what was found is still answered
Status StringTooLong(const QString& value, const QString& field);                             // 3070
Status NameInUse(const QString& name);                                                        // 3100
Status InvalidReference(const QString& listType, const QString& name, const QString& where);  // 3140
Status EditSequenceOutOfDate(const QString& sequence);                                        // 3200
Status InvalidObjectId(const QString& id, const QString& field);                              // 3000
Status BadBoolean(const QString& value, const QString& field);                                // 3010
Status BadDate(const QString& value, const QString& field);                                   // 3020
Status BadNumber(const QString& kind, const QString& value, const QString& field);            // 3040
Status BadRequestId(const QString& id);                                                       // 1060
Status SaveError(const QString& what, const QString& reason);                                 // 3180
Status NotSupported(const QString& element);                                                  // 3250
Status ObjectNotFound(const QString& id);                                                     // 3120
Status DatedOnOrBeforeClosing(const QString& what, const QString& closingDate);               // 3161

// The exact text the package gives for a journal whose debits and credits differ.
QString JournalNotInBalanceMessage();

}  // namespace tarvolaqb::sandbox

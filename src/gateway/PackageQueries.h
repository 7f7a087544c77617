#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvolaqb {

class RequestChannel;

// What the package says about itself in answer to the host query.
struct HostAnswer {
    QString productName;
    QString majorVersion;
    QString minorVersion;
    QString country;
    QStringList supportedVersions;  // the qbXML versions it speaks
    QString fileMode;               // "SingleUser" or "MultiUser": how the company file is open
    bool automaticLogin = false;    // it logged in by itself, with no one at the package's window
};

// What the package says about the open company file.
struct CompanyAnswer {
    QString companyName;
    QString legalCompanyName;
};

// Each asks once through an open session; nothing when the package refused
// or could not be asked, with its words in `problem`.
std::optional<HostAnswer> AskHost(RequestChannel& channel, QString& problem);
std::optional<CompanyAnswer> AskCompany(RequestChannel& channel, QString& problem);

// One request or element the link relies on where an edition may lack it,
// asked with a query that changes nothing and returns at most one element.
struct EditionProbe {
    enum class Answer { Answered, Refused };
    QString element;  // "IncludeLineItems", "IncludeRetElement", "TxnDelRq", "FromModifiedDate"
    Answer answer = Answer::Answered;
    QString message;  // the package's words when it refused
};

// The line items of a bill query, IncludeRetElement, a delete's request type
// (asked for an id no transaction has) and the modified-date filter of a list
// query. A refusal is the package's parse failure or its "not available in
// this version" status (3250); any other answer, a status about the request's
// values included, shows the package knows the request.
QList<EditionProbe> ProbeEdition(RequestChannel& channel);

}  // namespace tarvolaqb

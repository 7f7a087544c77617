#pragma once

#include <QStringList>

#include "core/LinkError.h"
#include "core/RequestProcessor.h"

namespace tarvolaqb::fakes {

// A processor that answers from a script, for the response forms the sandbox
// company never gives (warnings, a lower-case severity, broken XML). An empty
// answer makes ProcessRequest fail with the message "processor down".
class ScriptedProcessor : public RequestProcessor {
public:
    void OpenConnection2(const QString&, const QString&, ConnectionPreference) override {}
    QString BeginSession(const QString&, int) override { return QStringLiteral("ticket"); }
    QString ProcessRequest(const QString& ticket, const QString& request) override {
        tickets.append(ticket);
        requests.append(request);
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty()) throw LinkError(QStringLiteral("processor down"));
        return answer;
    }
    void EndSession(const QString&) override {}
    void CloseConnection() override {}

    QStringList answers;
    QStringList requests;
    QStringList tickets;
};

// A response document with one response element.
inline QString Response(const QString& element, const QString& attributes, const QString& body = {}) {
    return QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><%1 %2>%3</%1></QBXMLMsgsRs></QBXML>")
        .arg(element, attributes, body);
}

}  // namespace tarvolaqb::fakes

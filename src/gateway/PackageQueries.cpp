/*
 * Asks the accounting package about itself through an open RequestChannel: host details, the
 * company file's names, and whether its edition accepts four request features. Every request goes
 * through Ask, which starts a message, lets a callback add the body, sends it, and returns the
 * named response element or a null node. AskHost and AskCompany read text children of that
 * element. ProbeEdition ignores the element and judges each probe by whether the request reached
 * the processor and by its status code.
 */
#include "gateway/PackageQueries.h"

#include <functional>

#include "gateway/QbxmlDocument.h"
#include "gateway/RequestChannel.h"

namespace tarvolaqb {

namespace {

// The package's status for a feature its edition or version does not have.
constexpr int kNotAvailableStatus = 3250;

// Sends the request built by `fill` under object + operation; the response
// element when the package answered without an error status.
pugi::xml_node Ask(RequestChannel& channel, const QString& object, const QString& operation,
                   const std::function<void(pugi::xml_node)>& fill, QString& problem) {
    // Each call starts its own message under the channel's counter request id; fill then adds the
    // body.
    pugi::xml_node request = channel.StartMessage(object, operation, channel.CounterRequestId());
    if (fill) fill(request);
    QString noValue;
    // A failed send returns a null node with the reason in problem. Child lookups on a null
    // pugixml node give null nodes, so callers need to test only the child they read.
    if (!channel.SendRequest(object, operation, channel.XMLDoc().Text(), problem, noValue)) return {};
    return channel.XMLResponse().ResponseElement(object + operation + QStringLiteral("Rs"));
}

QString ChildText(const pugi::xml_node& node, const char* name) {
    // A missing child reads as empty text, not as a failure.
    return QString::fromUtf8(node.child(name).text().get());
}

}  // namespace

std::optional<HostAnswer> AskHost(RequestChannel& channel, QString& problem) {
    const pugi::xml_node rs = Ask(channel, QStringLiteral("Host"), QStringLiteral("Query"), {}, problem);
    // One test covers both a failed Ask and a response without HostRet.
    const pugi::xml_node ret = rs.child("HostRet");
    if (!ret) {
        // A failed send has already filled problem; only an empty answer gets this text.
        if (problem.isEmpty()) problem = QStringLiteral("the package answered the host query with nothing");
        return std::nullopt;
    }
    HostAnswer host;
    host.productName = ChildText(ret, "ProductName");
    host.majorVersion = ChildText(ret, "MajorVersion");
    host.minorVersion = ChildText(ret, "MinorVersion");
    host.country = ChildText(ret, "Country");
    // Every SupportedQBXMLVersion element is kept, in document order.
    for (pugi::xml_node version : ret.children("SupportedQBXMLVersion"))
        host.supportedVersions.append(QString::fromUtf8(version.text().get()));
    host.fileMode = ChildText(ret, "QBFileMode");
    // Only the exact text "true" counts; any other or missing value is false.
    host.automaticLogin = ChildText(ret, "IsAutomaticLogin") == QLatin1String("true");
    return host;
}

std::optional<CompanyAnswer> AskCompany(RequestChannel& channel, QString& problem) {
    const pugi::xml_node rs = Ask(channel, QStringLiteral("Company"), QStringLiteral("Query"), {}, problem);
    const pugi::xml_node ret = rs.child("CompanyRet");
    if (!ret) {
        if (problem.isEmpty())
            problem = QStringLiteral("the package answered the company query with nothing");
        return std::nullopt;
    }
    return CompanyAnswer{ChildText(ret, "CompanyName"), ChildText(ret, "LegalCompanyName")};
}

QList<EditionProbe> ProbeEdition(RequestChannel& channel) {
    struct Probe {
        const char* element;
        const char* object;
        const char* operation;
        std::function<void(pugi::xml_node)> fill;
    };
    // Limits each query to one returned element, so a probe stays small.
    const auto one = [](pugi::xml_node request) {
        AppendElement(request, QStringLiteral("MaxReturned"), QStringLiteral("1"));
    };
    const Probe probes[] = {
        {"IncludeLineItems", "Bill", "Query",
         [&one](pugi::xml_node request) {
             one(request);
             AppendElement(request, QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
         }},
        {"IncludeRetElement", "Bill", "Query",
         [&one](pugi::xml_node request) {
             one(request);
             AppendElement(request, QStringLiteral("IncludeRetElement"), QStringLiteral("TxnID"));
         }},
        // No transaction has a blank id: the package answers the request
        // with a status about the id and deletes nothing.
        {"TxnDelRq", "Txn", "Del",
         [](pugi::xml_node request) {
             AppendElement(request, QStringLiteral("TxnDelType"), QStringLiteral("Bill"));
             AppendElement(request, QStringLiteral("TxnID"), QStringLiteral(" "));
         }},
        {"FromModifiedDate", "Vendor", "Query",
         [&one](pugi::xml_node request) {
             one(request);
             // A date before any data, so the filter itself excludes nothing while still testing
             // that the element is understood.
             AppendElement(request, QStringLiteral("FromModifiedDate"),
                           QStringLiteral("1901-01-01T00:00:00"));
         }},
    };
    QList<EditionProbe> answers;
    for (const Probe& probe : probes) {
        EditionProbe answer{QString::fromLatin1(probe.element)};
        const QString object = QString::fromLatin1(probe.object);
        const QString operation = QString::fromLatin1(probe.operation);
        QString message;
        // Only the message is kept, as refusal text; the status is read from the response below.
        Ask(channel, object, operation, probe.fill, message);
        // The status is read only when the request reached the processor; otherwise the response
        // belongs to an earlier request.
        const QString status = channel.LastRequestReachedProcessor()
                                   ? channel.GetResponseValue(object + operation + QStringLiteral("Rs"),
                                                              QStringLiteral("statusCode"))
                                   : QString();
        // Status 3250 or an unreached request marks Refused. Any other status, such as one about
        // the blank TxnID, stays Answered.
        if (!channel.LastRequestReachedProcessor() || status.toInt() == kNotAvailableStatus) {
            answer.answer = EditionProbe::Answer::Refused;
            answer.message = message;
        }
        answers.append(answer);
    }
    return answers;
}

}  // namespace tarvolaqb

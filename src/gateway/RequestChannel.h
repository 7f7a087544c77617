#pragma once

#include <QString>
#include <QStringList>

#include "core/RequestProcessor.h"
#include "core/UserInterface.h"
#include "gateway/QbxmlDocument.h"

namespace tarvolaqb {

// The diagnostic switches of the command line that the gateway honours.
struct GatewayMode {
    bool fullDebug = false;   // FULLDEBUG: request and response texts on the Debug page
    bool requestLog = false;  // LOG or FULLDEBUG: every request text kept for "xmllog.txt"
};

// The one way requests reach the accounting package: the request and response
// documents, the session ticket, the program-wide request counter and the XML
// log. Requests go strictly one at a time.
class RequestChannel {
public:
    static constexpr const char* kVersion = "6.1";

    RequestChannel(UserInterface& ui, GatewayMode mode) : ui_(ui), mode_(mode) {}

    // The processor is owned elsewhere (the Link); null until one is chosen.
    void SetRequestProcessor(RequestProcessor* processor) { processor_ = processor; }
    RequestProcessor* Processor() const { return processor_; }
    UserInterface& Ui() const { return ui_; }
    GatewayMode Mode() const { return mode_; }

    QString& SessionTicket() { return sessionTicket_; }
    QStringList& XmlLog() { return xmlLog_; }
    qint32 RequestCounter() const { return requestCounter_; }
    // The counter as the requestID of the request being built.
    QString CounterRequestId() const { return QString::number(requestCounter_); }

    RequestDocument& XMLDoc() { return xmlDoc_; }
    const ResponseDocument& XMLResponse() const { return xmlResponse_; }

    // Resets the request document to the envelope of this version.
    void StartRequest(const QString& version);
    // StartRequest with the program's version, then QBXMLMsgsRq (stopOnError)
    // holding object + operation + "Rq" with this requestID; returns that element.
    pugi::xml_node StartMessage(const QString& object, const QString& operation, const QString& requestId);
    // The whole query request for one object, its filter from the filter lines.
    void BuildQueryRequest(const QString& object, const QString& filterLines);

    // Sends the request text and judges the response element object +
    // operation + "Rs". True unless the processor failed or the severity is
    // exactly "Error"; on success valuePath becomes the value it names. A
    // response that is not well-formed raises LinkError.
    bool SendRequest(const QString& object, const QString& operation, const QString& requestText,
                     QString& message, QString& valuePath);
    // Whether the last SendRequest got a response from the processor.
    bool LastRequestReachedProcessor() const { return lastReached_; }

    // The value a path names in a response element of the response document.
    QString GetResponseValue(const QString& responseElement, const QString& valuePath) const;

private:
    void AdvanceCounter();

    UserInterface& ui_;
    GatewayMode mode_;
    RequestProcessor* processor_ = nullptr;
    QString sessionTicket_;
    QStringList xmlLog_;
    qint32 requestCounter_ = 0;
    bool lastReached_ = false;
    RequestDocument xmlDoc_;
    ResponseDocument xmlResponse_;
};

}  // namespace tarvolaqb

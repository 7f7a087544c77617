#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/RequestProcessor.h"
#include "core/UserInterface.h"
#include "gateway/BusyWait.h"
#include "gateway/QbxmlDocument.h"

namespace tarvolaqb {

// The diagnostic switches of the command line that the gateway honours.
struct GatewayMode {
    bool fullDebug = false;   // FULLDEBUG: request and response texts on the Debug page
    bool requestLog = false;  // LOG or FULLDEBUG: every request text kept for "xmllog.txt"
};

// The connection to the package was lost and could not be opened again: the
// run stops before anything more is sent, and what was on its way is checked
// by the next run.
class ConnectionNotRestored : public LinkError {
public:
    using LinkError::LinkError;
};

// The one way requests reach the accounting package: the request and response
// documents, the session ticket, the program-wide request counter and the XML
// log. Requests go strictly one at a time.
class RequestChannel {
public:
    static constexpr const char* kVersion = "6.1";

    RequestChannel(UserInterface& ui, GatewayMode mode) : ui_(ui), mode_(mode), busy_(ui, {}) {}

    // The processor is owned elsewhere (the Link); null until one is chosen.
    void SetRequestProcessor(RequestProcessor* processor) { processor_ = processor; }
    RequestProcessor* Processor() const { return processor_; }
    UserInterface& Ui() const { return ui_; }
    GatewayMode Mode() const { return mode_; }
    // The waits for a busy company file, for every call of the processor.
    BusyWait& Busy() { return busy_; }
    // Opens the connection and session again after the connection was lost
    // (set by the company session); throws when it cannot.
    void SetReconnect(std::function<void()> reconnect) { reconnect_ = std::move(reconnect); }
    // A connection and session were opened: requests may go again after a
    // connection that could not be restored.
    void ConnectionOpened() { notRestored_.clear(); }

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
    // response that is not well-formed raises LinkError. A busy company file
    // is waited for (BusyWait) and raises ProcessorBusy when given up. A lost
    // connection is opened again at once; a query is then sent again, any
    // other request fails (its outcome is for the caller to find out, see
    // LastRequestLostConnection). A connection that cannot be opened again
    // raises ConnectionNotRestored.
    bool SendRequest(const QString& object, const QString& operation, const QString& requestText,
                     QString& message, QString& valuePath);
    // Whether the last SendRequest got a response from the processor.
    bool LastRequestReachedProcessor() const { return lastReached_; }
    // Whether the last SendRequest lost the connection (now open again): the
    // package may or may not have done the request.
    bool LastRequestLostConnection() const { return lastLost_; }

    // The value a path names in a response element of the response document.
    QString GetResponseValue(const QString& responseElement, const QString& valuePath) const;

private:
    void AdvanceCounter();
    QString Exchange(const QString& requestText, bool mayRepeat);
    void Reconnect(const ConnectionLost& lost);

    UserInterface& ui_;
    GatewayMode mode_;
    RequestProcessor* processor_ = nullptr;
    QString sessionTicket_;
    QStringList xmlLog_;
    qint32 requestCounter_ = 0;
    bool lastReached_ = false;
    bool lastLost_ = false;
    // Opened again after a loss and not answered since: a second loss in a
    // row is not reopened again.
    bool reopenedUnanswered_ = false;
    BusyWait busy_;
    std::function<void()> reconnect_;
    // Why the connection could not be opened again; nothing is sent until
    // a session is opened anew.
    QString notRestored_;
    RequestDocument xmlDoc_;
    ResponseDocument xmlResponse_;
};

}  // namespace tarvolaqb

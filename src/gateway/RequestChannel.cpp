/*
 * Carries every request to the processor and reads back its response. StartMessage and
 * BuildQueryRequest fill the shared request document. SendRequest logs the text, passes it through
 * Exchange, loads the response document and judges the status attributes of the object + operation
 * + "Rs" element. Exchange runs the processor call under the busy wait; on a lost connection it
 * calls Reconnect, which either reopens through the reconnect callback or records why it could
 * not, and that blocks every later send until ConnectionOpened clears it. The request counter
 * advances once per SendRequest, however the call ends.
 */
#include "gateway/RequestChannel.h"

#include <functional>

#include "core/LinkError.h"
#include "gateway/QueryFilter.h"

namespace tarvolaqb {

namespace {

// Advances the counter on every way out of SendRequest, also when the
// response cannot be read.
class CounterStep {
public:
    explicit CounterStep(std::function<void()> step) : step_(std::move(step)) {}
    // Runs when the guard leaves scope, so a normal return and an exception both step the counter.
    ~CounterStep() { step_(); }
    CounterStep(const CounterStep&) = delete;
    CounterStep& operator=(const CounterStep&) = delete;

private:
    std::function<void()> step_;
};

}  // namespace

void RequestChannel::StartRequest(const QString& version) {
    xmlDoc_.Reset(version);
}

pugi::xml_node RequestChannel::StartMessage(const QString& object, const QString& operation,
                                            const QString& requestId) {
    // The envelope is rebuilt here, so any earlier request content is discarded.
    StartRequest(QString::fromLatin1(kVersion));
    pugi::xml_node messages = AppendElement(xmlDoc_.Root(), QStringLiteral("QBXMLMsgsRq"));
    messages.append_attribute("onError").set_value("stopOnError");
    // Object "Bill" with operation "Query" gives the element BillQueryRq.
    pugi::xml_node request = AppendElement(messages, object + operation + QStringLiteral("Rq"));
    request.append_attribute("requestID").set_value(requestId.toUtf8().constData());
    return request;
}

void RequestChannel::BuildQueryRequest(const QString& object, const QString& filterLines) {
    // The requestID is the counter's current value; SendRequest advances it after sending.
    pugi::xml_node query = StartMessage(object, QStringLiteral("Query"), CounterRequestId());
    AppendFilterLines(query, filterLines);
    if (mode_.fullDebug) ui_.ShowRequestXml(xmlDoc_.Text(), false);
}

void RequestChannel::AdvanceCounter() {
    // The counter is a signed 32-bit number that wraps, as it always has.
    requestCounter_ = static_cast<qint32>(static_cast<quint32>(requestCounter_) + 1u);
}

bool RequestChannel::SendRequest(const QString& object, const QString& operation, const QString& requestText,
                                 QString& message, QString& valuePath) {
    CounterStep step([this] { AdvanceCounter(); });
    // Both flags are cleared first, so they describe this call even when it throws.
    lastReached_ = false;
    lastLost_ = false;
    if (mode_.requestLog) xmlLog_.append(requestText);
    QString responseText;
    // ConnectionNotRestored and ProcessorBusy are caught ahead of the std::exception handler and
    // rethrown, so they leave SendRequest instead of becoming a false return. Other std::exception
    // failures return false with their text in message, and lastReached_ stays false.
    try {
        responseText = Exchange(requestText, operation == QLatin1String("Query"));
    } catch (const ConnectionNotRestored&) {
        throw;
    } catch (const ProcessorBusy&) {
        throw;
    } catch (const std::exception& error) {
        message = ErrorText(error);
        return false;
    }
    lastReached_ = true;
    // A malformed response throws here after lastReached_ is set, and the previous response
    // document stays in place.
    xmlResponse_.Load(responseText);
    if (mode_.fullDebug) ui_.ShowResponseXml(responseText);

    const QString element = object + operation + QStringLiteral("Rs");
    message = GetResponseValue(element, QStringLiteral("statusMessage"));
    // Only the exact severity "Error" fails; a response with severity "Warn" still counts as
    // success and keeps its message.
    if (GetResponseValue(element, QStringLiteral("statusSeverity")) == QLatin1String("Error")) return false;
    // valuePath is read as a path and then overwritten with the value it names; an empty path
    // yields empty text.
    valuePath = GetResponseValue(element, valuePath);
    return true;
}

QString RequestChannel::Exchange(const QString& requestText, bool mayRepeat) {
    if (!processor_) throw LinkError(QStringLiteral("The request processor is not connected."));
    // Once a reconnect has failed, every send stops here until ConnectionOpened clears the reason.
    if (!notRestored_.isEmpty()) throw ConnectionNotRestored(notRestored_);
    for (;;) {
        try {
            const QString response =
                busy_.Run([&] { return processor_->ProcessRequest(sessionTicket_, requestText); });
            // Any answer ends the unanswered-reopen state, so a later loss may be reopened once
            // more.
            reopenedUnanswered_ = false;
            return response;
        } catch (const ConnectionLost& lost) {
            lastLost_ = true;
            Reconnect(lost);
            // A query changes nothing and is simply asked again.
            if (!mayRepeat) throw;
            // A query is repeated at most once. A second loss in a row is also stopped by
            // Reconnect, because reopenedUnanswered_ is still set.
            mayRepeat = false;
        }
    }
}

void RequestChannel::Reconnect(const ConnectionLost& lost) {
    // Builds the exception and, by clearing the ticket and recording notRestored_, puts the
    // channel in the state in which Exchange refuses further sends.
    const auto stop = [this, &lost](const QString& why) {
        // The session went with the connection: there is nothing to end.
        sessionTicket_.clear();
        notRestored_ = QStringLiteral(
                           "The connection to QuickBooks was lost and could not be opened again (%1 %2) "
                           "Nothing more was sent to Reckon.")
                           .arg(lost.message(), why);
        return ConnectionNotRestored(notRestored_);
    };
    // Without a reconnect callback, or after a reopen that got no answer, the loss is final.
    if (reopenedUnanswered_ || !reconnect_)
        throw stop(QStringLiteral("It was lost again before Reckon answered."));
    reopenedUnanswered_ = true;
    try {
        reconnect_();
    } catch (const std::exception& error) {
        throw stop(ErrorText(error));
    }
    const QString line = QStringLiteral("The connection to QuickBooks was lost and has been opened again: %1")
                             .arg(lost.message());
    // The warning is shown only when IsBackground reports true.
    if (ui_.IsBackground()) ui_.Warn(line, QStringLiteral("Warning: ") + line);
}

QString RequestChannel::GetResponseValue(const QString& responseElement, const QString& valuePath) const {
    if (valuePath.isEmpty()) return {};
    const pugi::xml_node element = xmlResponse_.ResponseElement(responseElement);
    // Any path containing "status" reads an attribute of the response element, such as statusCode,
    // statusSeverity or statusMessage.
    if (valuePath.contains(QLatin1String("status")))
        return QString::fromUtf8(element.attribute(valuePath.toUtf8().constData()).value());
    if (!valuePath.contains(QLatin1Char(';'))) return NodeText(element.child(valuePath.toUtf8().constData()));
    // A path with ";" reads two levels: "BillRet;TxnID" gives the text of TxnID under BillRet, and
    // items past the second are ignored.
    const QByteArray parent = GetPathItem(valuePath, 1).toUtf8();
    const QByteArray child = GetPathItem(valuePath, 2).toUtf8();
    return NodeText(element.child(parent.constData()).child(child.constData()));
}

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <memory>

#include "core/RequestProcessor.h"
#include "gateway/com/BrokerProtocol.h"

class QProcess;

namespace tarvolaqb::com {

// The request processor in a broker process of its own (the 32-bit broker for
// a 32-bit server, or any program that speaks the frame protocol on its
// standard input and output). The broker starts on the first exchange;
// closing its input ends it. A broker that stops, sends what is not a frame or
// gives no answer within the reply time is lost with the package's session
// in it: the exchange that meets it throws ConnectionLost, and the next one
// starts a new broker (which needs a new connection and session).
class BrokerRoute : public ProcessorRoute {
public:
    // The program and its arguments, quoted as on a command line.
    explicit BrokerRoute(QString command, int replyTimeoutSeconds = kDefaultReplyTimeoutSeconds);
    ~BrokerRoute() override;

    // Throws LinkError when the broker cannot start, ConnectionLost when it
    // stopped (now or since the last exchange), speaks garbage or stalls.
    Frame Exchange(const Frame& request) override;
    // Ends the broker; the next exchange starts a new one.
    void Reset() override;
    std::string Describe() const override { return "through the broker " + command_.toStdString(); }

private:
    void Start();
    void End();
    [[noreturn]] void Lost(const QString& why);

    QString command_;
    int replyTimeoutSeconds_;
    std::unique_ptr<QProcess> process_;
    FrameDecoder decoder_;
};

}  // namespace tarvolaqb::com

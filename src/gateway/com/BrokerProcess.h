#pragma once

#include <QString>
#include <memory>

#include "gateway/com/BrokerProtocol.h"

class QProcess;

namespace tarvolaqb::com {

// The request processor in a broker process of its own (the 32-bit broker for
// a 32-bit server, or any program that speaks the frame protocol on its
// standard input and output). The broker starts on the first exchange and
// again after it stopped; closing its input ends it.
class BrokerRoute : public ProcessorRoute {
public:
    // The program and its arguments, quoted as on a command line.
    explicit BrokerRoute(QString command);
    ~BrokerRoute() override;

    // Throws LinkError when the broker cannot start, stops or speaks garbage.
    Frame Exchange(const Frame& request) override;

private:
    void Start();
    [[noreturn]] void Lost(const QString& why);

    QString command_;
    std::unique_ptr<QProcess> process_;
    FrameDecoder decoder_;
};

}  // namespace tarvolaqb::com

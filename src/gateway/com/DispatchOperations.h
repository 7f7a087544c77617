#pragma once

// The package's COM server loaded into this process, behind the frame
// protocol: what the broker runs for the link, and the link's own first route
// when its bitness matches the server's. Windows only, free of Qt.

#include "gateway/com/BrokerProtocol.h"
#include "gateway/com/DispatchClient.h"

namespace tarvolaqb::com {

// The five operations on RequestProcessorClient, UTF-8 in and out.
class DispatchOperations : public ProcessorOperations {
public:
    void OpenConnection2(const std::string& appID, const std::string& appName, int connPref) override;
    std::string BeginSession(const std::string& qbFileName, int reqFileMode) override;
    std::string ProcessRequest(const std::string& ticket, const std::string& inputRequest) override;
    void EndSession(const std::string& ticket) override;
    void CloseConnection() override;

private:
    RequestProcessorClient client_;
};

// The server in the link's own process.
class InProcessRoute : public ProcessorRoute {
public:
    Frame Exchange(const Frame& request) override { return AnswerFrame(request, operations_); }
    std::string Describe() const override {
        return sizeof(void*) == 8 ? "in this process (64-bit)" : "in this process (32-bit)";
    }

private:
    DispatchOperations operations_;
};

}  // namespace tarvolaqb::com

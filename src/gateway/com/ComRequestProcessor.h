#pragma once

#include <memory>

#include "core/RequestProcessor.h"

namespace tarvolaqb::com {
class RequestProcessorClient;

// The real accounting package on Windows: the request processor port over the
// COM server, all text crossing as UTF-16.
class ComRequestProcessor : public RequestProcessor {
public:
    ComRequestProcessor();
    ~ComRequestProcessor() override;

    void OpenConnection2(const QString& appID, const QString& appName, ConnectionPreference connPref) override;
    QString BeginSession(const QString& qbFileName, int reqFileMode) override;
    QString ProcessRequest(const QString& ticket, const QString& inputRequest) override;
    void EndSession(const QString& ticket) override;
    void CloseConnection() override;

private:
    std::unique_ptr<RequestProcessorClient> client_;
};

}  // namespace tarvolaqb::com

#pragma once

#include <QString>
#include <memory>

#include "core/RequestProcessor.h"
#include "sandbox/FaultPlan.h"

namespace tarvolaqb::sandbox {

class CompanyFile;

// Test and support settings of the sandbox, normally read from the
// environment: TARVOLAQB_SANDBOX_LATENCY_MS, TARVOLAQB_SANDBOX_FAULTS and
// TARVOLAQB_SANDBOX_REQUEST_LOG (docs/sandbox.md).
struct SandboxOptions {
    int latencyMs = 0;
    FaultPlan faults;
    QString requestLogPath;

    // Throws LinkError for a value that cannot be read.
    static SandboxOptions FromEnvironment();
};

// The sandbox company behind the request processor port: the same five
// operations, calling order and failures as the package's own processor.
class SandboxRequestProcessor : public RequestProcessor {
public:
    SandboxRequestProcessor();
    explicit SandboxRequestProcessor(SandboxOptions options);
    ~SandboxRequestProcessor() override;

    void OpenConnection2(const QString& appID, const QString& appName, ConnectionPreference connPref) override;
    QString BeginSession(const QString& qbFileName, int reqFileMode) override;
    QString ProcessRequest(const QString& ticket, const QString& inputRequest) override;
    void EndSession(const QString& ticket) override;
    void CloseConnection() override;

private:
    void CheckTicket(const QString& ticket) const;
    void Log(const QString& document) const;

    SandboxOptions options_;
    bool connected_ = false;
    std::unique_ptr<CompanyFile> company_;
    QString ticket_;
    int requestCount_ = 0;
};

}  // namespace tarvolaqb::sandbox

#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/RequestProcessor.h"
#include "sandbox/FaultPlan.h"

namespace tarvolaqb::sandbox {

class CompanyFile;

// Test and support settings of the sandbox, normally read from the
// environment: TARVOLAQB_SANDBOX_LATENCY_MS, TARVOLAQB_SANDBOX_FAULTS,
// TARVOLAQB_SANDBOX_WITHOUT and TARVOLAQB_SANDBOX_REQUEST_LOG (docs/sandbox.md).
struct SandboxOptions {
    // Milliseconds each request waits on its way in and again, after its
    // changes are committed, on the answer's way out: one value, or a range
    // "MIN-MAX" drawn from at random for each wait.
    int latencyMs = 0;
    int latencyMaxMs = 0;
    FaultPlan faults;
    // Request elements this edition lacks (the oldest AU notes list
    // IncludeLineItems): a request holding one fails as any request outside
    // the package's schema does, with the parse error.
    QStringList missingElements;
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

    void OpenConnection2(const QString& appID, const QString& appName,
                         ConnectionPreference connPref) override;
    QString BeginSession(const QString& qbFileName, int reqFileMode) override;
    QString ProcessRequest(const QString& ticket, const QString& inputRequest) override;
    void EndSession(const QString& ticket) override;
    void CloseConnection() override;
    QString Route() const override { return QStringLiteral("the sandbox company"); }

private:
    void CheckTicket(const QString& ticket) const;
    void Log(const QString& document) const;
    void Wait() const;

    SandboxOptions options_;
    bool connected_ = false;
    QString application_;  // the name OpenConnection2 gave: error recovery keeps a set per application
    std::unique_ptr<CompanyFile> company_;
    QString ticket_;
    int requestCount_ = 0;
};

}  // namespace tarvolaqb::sandbox

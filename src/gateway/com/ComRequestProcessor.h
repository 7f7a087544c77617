#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "core/RequestProcessor.h"
#include "gateway/com/BrokerProtocol.h"

namespace tarvolaqb::com {

// The file name of the 32-bit broker in the program folder.
inline constexpr char kBroker32FileName[] = "tarvolaqb-rpbroker32.exe";

// The real accounting package: the request processor port over the package's
// COM server, all text crossing as UTF-16. The server is reached through the
// first route that knows its class: on Windows the link's own process first,
// then the 32-bit broker; a route whose COM runtime answers "Class not
// registered" (a server of the other bitness) hands over to the next. Nothing
// is started before the first operation. A busy company file is raised as
// ProcessorBusy, a broken way to the server as ConnectionLost.
class ComRequestProcessor : public RequestProcessor {
public:
    explicit ComRequestProcessor(std::vector<std::unique_ptr<ProcessorRoute>> routes);
    ~ComRequestProcessor() override;

    void OpenConnection2(const QString& appID, const QString& appName,
                         ConnectionPreference connPref) override;
    QString BeginSession(const QString& qbFileName, int reqFileMode) override;
    QString ProcessRequest(const QString& ticket, const QString& inputRequest) override;
    void EndSession(const QString& ticket) override;
    void CloseConnection() override;
    QString Route() const override;

private:
    QString Call(const Frame& request);

    std::vector<std::unique_ptr<ProcessorRoute>> routes_;
    bool attached_ = false;
};

// The routes of this machine. On Windows: in-process, then the brokers; the
// brokers are the commands of TARVOLAQB_RP_BROKER (separated by ";") or the
// 32-bit broker in `programFolder`. Elsewhere only the commands of
// TARVOLAQB_RP_BROKER (for instance a Windows broker under Wine); none when it
// is not set. A broker silent for replyTimeoutSeconds is given up as lost.
std::vector<std::unique_ptr<ProcessorRoute>> RoutesOfThisMachine(const QString& programFolder,
                                                                 int replyTimeoutSeconds);

}  // namespace tarvolaqb::com

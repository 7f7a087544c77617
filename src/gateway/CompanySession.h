#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "gateway/ListQuery.h"
#include "gateway/RequestChannel.h"

namespace tarvolaqb {

// The settings a session is opened with.
struct SessionSettings {
    QString companyFile;
    bool remoteConnection = false;
};

// The company-file session: connection and session on the request processor,
// and the pre-flight check for the link customer.
class CompanySession {
public:
    using Pause = std::function<void(int milliseconds)>;
    static constexpr int kReconnectPauseMs = 2000;

    // pause blocks for the given time; tests pass one that only records it.
    CompanySession(RequestChannel& channel, ListQuery& lists, Pause pause);

    // Ends what is open, pauses, connects and begins a session on the company
    // file. A busy company file is waited for (the channel's BusyWait); other
    // errors of the processor propagate; the working dialog is hidden on
    // every way out.
    void OpenCompanySession(const SessionSettings& settings);
    // After the connection was lost: connects and begins a session again
    // with the last settings, without ending what went with the connection.
    void ReopenLostSession();
    // True when the company file holds the customer "Tarvola"; shows the
    // configuration page's warning label when it does not.
    bool CheckLinkCustomer();
    // At shutdown: ends the session when a ticket is held; the connection is
    // left to the processor.
    void EndCompanySession();

    bool SessionOpen() const { return sessionOpen_; }

private:
    RequestChannel& channel_;
    ListQuery& lists_;
    Pause pause_;
    bool sessionOpen_ = false;
    std::optional<SessionSettings> settings_;  // of the last open
};

}  // namespace tarvolaqb

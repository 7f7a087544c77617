#pragma once

// The test request processor's way to the sandbox company: the frame protocol
// over a TCP connection to `tarvolaqb-sandbox serve` on 127.0.0.1 (port in
// TARVOLAQB_TESTRP_PORT). Connects on the first call and again after the
// connection dropped.

#include <winsock2.h>

#include "gateway/com/BrokerProtocol.h"

namespace tarvolaqb::testrp {

class SandboxRelay {
public:
    SandboxRelay();
    ~SandboxRelay();
    SandboxRelay(const SandboxRelay&) = delete;
    SandboxRelay& operator=(const SandboxRelay&) = delete;

    // The reply to one request; throws OperationError when the sandbox cannot
    // be reached or the connection drops before it answered.
    com::Frame Exchange(const com::Frame& request);

private:
    void Connect();
    [[noreturn]] void Dropped();

    SOCKET socket_ = INVALID_SOCKET;
    bool winsock_ = false;
};

}  // namespace tarvolaqb::testrp

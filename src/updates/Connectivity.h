#pragma once

namespace tarvolaqb {

// Whether the system reports a network connection. Where the platform cannot
// tell (no reachability backend), the check goes ahead: true.
bool IsConnectedToInternet();

}  // namespace tarvolaqb

#pragma once

#include <functional>

namespace tarvolaqb {
class Link;
class TfrmAccLink;

// Runs work as a run runs: the window locked and under the wait cursor for as
// long as it works, unlocked however it ends, an error shown in the window's
// error box. False when it could not start (a run, an undo or a
// reconciliation works already).
bool RunWithWindowLocked(TfrmAccLink& window, Link& link, const std::function<void()>& work);

}  // namespace tarvolaqb

#pragma once

namespace tarvolaqb {

class Link;
class TfrmAccLink;

// "Check set-up..." on the Configuration Settings page: the set-up check of
// DOCTOR with the working dialog, the program folder taken while it works,
// its report written beside the logs, then its rows in TfrmSetupCheck.
void CheckSetUp(TfrmAccLink& window, Link& link);

}  // namespace tarvolaqb

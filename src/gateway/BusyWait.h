#pragma once

#include <QString>
#include <functional>

#include "core/RequestProcessor.h"
#include "core/UserInterface.h"

namespace tarvolaqb {

// How long the link waits for a busy company file ([Link] BusyRetryMinutes
// and BusyRetryIntervalSeconds in aclink.ini).
struct BusyRetrySettings {
    int minutes = 15;          // the most time spent waiting in all; 0: give up at once
    int intervalSeconds = 60;  // the wait before each new try
};

// Tries a call of the request processor again while the package answers
// that the company file is busy (ProcessorBusy: nothing of the call was done).
// Unattended it waits the interval and tries again, logging each wait, until
// the waits would pass the window; interactively the user chooses Retry or
// Cancel. When it gives up, ProcessorBusy escapes with the package's text
// and what became of the run.
class BusyWait {
public:
    using Pause = std::function<void(int milliseconds)>;

    BusyWait(UserInterface& ui, Pause pause);
    void SetSettings(const BusyRetrySettings& settings) { settings_ = settings; }
    void SetPause(Pause pause);

    template <typename Call>
    auto Run(Call call) -> decltype(call()) {
        int waitedSeconds = 0;
        for (;;) {
            try {
                return call();
            } catch (const ProcessorBusy& busy) {
                WaitOrGiveUp(busy, waitedSeconds);
            }
        }
    }

private:
    // Returns after the wait (or the user's Retry); throws when giving up.
    void WaitOrGiveUp(const ProcessorBusy& busy, int& waitedSeconds);

    UserInterface& ui_;
    Pause pause_;
    BusyRetrySettings settings_;
};

}  // namespace tarvolaqb

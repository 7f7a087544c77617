#pragma once

namespace tarvolaqb {

class Link;

// The window-less run of BACKGROUND and CHECK: start-up, one run over the
// pending batches (CHECK: the dry run), then what the scheduler and the
// administrator learn of it: the exit status, the run's summary in the
// background log and the alert e-mail. Whatever escapes start-up or the run
// is logged, never thrown.
class UnattendedRun {
public:
    explicit UnattendedRun(Link& link) : link_(link) {}
    // The exit status for the scheduler (Link::ExitCode tells its values).
    int Run();
    // The administrator's alert after a run (or a run that could not start);
    // a failed send is logged and changes nothing of the run's outcome.
    void SendAlert(int exitCode);

private:
    Link& link_;
};

}  // namespace tarvolaqb

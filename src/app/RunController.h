#pragma once

#include <QString>

namespace tarvolaqb {
class Link;
class ProcessPage;
class TfrmAccLink;
struct RunRecord;

// The window's side of a run: the run started from the Process button with
// the window locked while it works, and how it ended shown from its run
// record alone: the outcome line of the Process page and the completion box
// offering this run's report. After a restart the page shows the newest
// report beside the logs.
class RunController {
public:
    RunController(TfrmAccLink& window, Link& link, ProcessPage& page)
        : window_(window), link_(link), page_(page) {}

    // One run; false when none could start (one is working already).
    bool Process();
    // The run has ended and its report is written.
    void ShowRunFinished(const RunRecord& record, const QString& reportPath);
    // Start-up: the last run of an earlier session, when no run of this one is shown.
    void ShowEarlierRunOutcome();
    // Another link has ended its work: its run, when newer than the one shown.
    void ShowNewestRunOutcome();

private:
    TfrmAccLink& window_;
    Link& link_;
    ProcessPage& page_;
};

}  // namespace tarvolaqb

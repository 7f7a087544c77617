#pragma once

#include <QString>

namespace tarvolaqb {
struct RunRecord;

// What the Process page says above the grid once a run has ended.
struct RunOutcomeText {
    QString summary;  // empty when the run took no batch and nothing went wrong
    bool failed = false;
};

// Which batches failed (with their modules' rejections) or stayed in Pending
// (and why), where the rejected rows went (the result files written), and a
// stop with the batch files it left untaken: all read from the run record.
RunOutcomeText DescribeRunOutcome(const RunRecord& record);

// The completion box: "Processing Completed" when every batch succeeded;
// otherwise how many batches failed, stayed in Pending or were not taken,
// and where to look.
QString CompletionText(const RunRecord& record, bool bReportAvailable);

// A run that stopped, left a batch failed or in Pending, or whose control
// totals differ: its completion box carries the warning icon.
bool RunNeedsALook(const RunRecord& record);

}  // namespace tarvolaqb

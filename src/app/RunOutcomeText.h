#pragma once

#include <QString>

namespace tarvolaqb {
class ProgressGridModel;

// What the Process page says above the grid once a run has ended.
struct RunOutcomeText {
    QString summary;  // empty when no batch was processed
    bool failed = false;
};

// Which batches failed, with their modules' rejections, and where the
// rejected rows went (the result files in the Processed folder).
RunOutcomeText DescribeRunOutcome(const ProgressGridModel& progress, const QString& sProcessedFolder);

// The completion box: "Processing Completed", saying how many batches failed
// and where to look when any did.
QString CompletionText(const ProgressGridModel& progress, bool bReportAvailable);

}  // namespace tarvolaqb

#include "app/RunController.h"

#include "app/CompletionBox.h"
#include "app/ProcessPage.h"
#include "app/RunLock.h"
#include "app/RunOutcomeText.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "report/RunReport.h"

namespace tarvolaqb {

bool RunController::Process() {
    // A staging database that does not open is reported as such before the
    // run starts, not as unmapped tax codes.
    return RunWithWindowLocked(window_, link_, QStringLiteral("Process"), [this] { link_.ProcessBatches(); });
}

void RunController::ShowRunFinished(const RunRecord& record, const QString& reportPath) {
    // A pre-run check's own box said why; the page keeps the last run's outcome.
    if (record.stopCause == RunStopCause::PreRunCheck) return;
    page_.ShowRunOutcome(record, reportPath);
    // A run an error stopped: the error's own box follows.
    if (record.stopCause == RunStopCause::Error) return;
    const QString report = page_.ReportPath();
    ShowCompletionBox(window_,
                      {RunNeedsALook(record) ? QMessageBox::Warning : QMessageBox::Information,
                       CompletionText(record, !report.isEmpty()), report, QStringLiteral("Open run report"),
                       QStringLiteral("CompletionBox")},
                      page_.openFile);
}

void RunController::ShowEarlierRunOutcome() {
    if (!page_.ReportPath().isEmpty()) return;
    RunRecord earlier;
    const QString report =
        LatestRunReport(link_.ProgramFolder() + QStringLiteral("Background_Logs"), &earlier);
    if (!report.isEmpty()) page_.ShowRunOutcome(earlier, report, true);
}

void RunController::ShowNewestRunOutcome() {
    RunRecord newest;
    const QString report =
        LatestRunReport(link_.ProgramFolder() + QStringLiteral("Background_Logs"), &newest);
    if (!report.isEmpty() && report != page_.ReportPath()) page_.ShowRunOutcome(newest, report, true);
}

}  // namespace tarvolaqb

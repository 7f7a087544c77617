// The last run: when, how it ended, and its report.
#include <QDir>

#include "engine/setup/SetupCheckSteps.h"
#include "report/RunRecord.h"
#include "report/RunReport.h"

namespace tarvolaqb {

void CheckLastRun(SetupScene& scene, SetupCheckRecord& record) {
    const QString check = QStringLiteral("Last run");
    RunRecord last;
    const QString report = LatestRunReport(scene.folder + QStringLiteral("Background_Logs"), &last);
    if (report.isEmpty()) {
        record.Add(check, SetupOutcome::NotApplicable, QStringLiteral("the link has not run here yet"));
        return;
    }
    const QString found =
        QStringLiteral("%1: %2, exit status %3; report %4")
            .arg(last.ended.toString(QStringLiteral("dd/MM/yyyy HH:mm")), last.OutcomeText())
            .arg(last.ExitStatus())
            .arg(QDir::toNativeSeparators(report));
    // Rejected postings are the books' business, not the set-up's; a run
    // that stopped or never got the folder is.
    const bool stopped = last.ExitStatus() == 1 || last.ExitStatus() == kFolderBusyExitStatus;
    record.Add(check, stopped ? SetupOutcome::Warning : SetupOutcome::Passed, found,
               last.ExitStatus() == 0 ? QString()
                                      : QStringLiteral("Open the report: it names what went wrong and what "
                                                       "to do about it."));
}

}  // namespace tarvolaqb

#include "app/RunController.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

#include "app/ProcessPage.h"
#include "app/RunOutcomeText.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "report/RunReport.h"

namespace tarvolaqb {

bool RunController::Process() {
    if (window_.LockedForRun() || link_.RunInProgress()) return false;
    // The window stays locked, under the wait cursor, for as long as the run works, however it ends.
    window_.LockForRun(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto unlock = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        window_.LockForRun(false);
    });
    window_.Guarded([this] {
        // A staging database that did not open is reported as missing
        // (or opened now), not as unmapped tax codes.
        if (!link_.Store()) link_.ApplySettings();
        if (link_.Store()) link_.ProcessBatches();
    });
    return true;
}

void RunController::ShowRunFinished(const RunRecord& record, const QString& reportPath) {
    // A pre-run check's own box said why; the page keeps the last run's outcome.
    if (record.stopCause == RunStopCause::PreRunCheck) return;
    page_.ShowRunOutcome(record, reportPath);
    // A run an error stopped: the error's own box follows.
    if (record.stopCause == RunStopCause::Error) return;
    const QString report = page_.ReportPath();
    QMessageBox box(record.stopped ? QMessageBox::Warning : QMessageBox::Information,
                    QApplication::applicationName(), CompletionText(record, !report.isEmpty()),
                    QMessageBox::Ok, &window_);
    box.setObjectName(QStringLiteral("CompletionBox"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* open = report.isEmpty()
                            ? nullptr
                            : box.addButton(QStringLiteral("Open run report"), QMessageBox::ActionRole);
    box.exec();
    if (open && box.clickedButton() == open && page_.openFile) page_.openFile(report);
}

void RunController::ShowEarlierRunOutcome() {
    if (!page_.ReportPath().isEmpty()) return;
    RunRecord earlier;
    const QString report =
        LatestRunReport(link_.ProgramFolder() + QStringLiteral("Background_Logs"), &earlier);
    if (!report.isEmpty()) page_.ShowRunOutcome(earlier, report, true);
}

}  // namespace tarvolaqb

/*
 * Runs the link without a user, turns the outcome into the process exit code, and then mails an
 * alert when the alert settings want one. A check-only run gives 0 when clean, 3 when its checks
 * failed and 1 when it threw. A processing run gives the last run's exit status, or 1 when it
 * threw or did not complete.
 */
#include "engine/UnattendedRun.h"

#include "core/LinkError.h"
#include "engine/Link.h"
#include "report/AlertMail.h"
#include "report/OutcomeLines.h"

namespace tarvolaqb {

int UnattendedRun::Run() {
    bool completed = false;
    bool ran = false;
    bool clean = true;
    try {
        link_.FormShow();
        if (link_.CheckOnly()) {
            clean = link_.CheckBatches();
            completed = true;
        } else {
            ran = true;
            completed = link_.ProcessBatches();
        }
    } catch (const std::exception& error) {
        // The error text goes to the background log when there is one; a failure before processing
        // started is also recorded as the run's stop.
        const QString text = ErrorText(error);
        if (!text.isEmpty() && link_.BackgroundLog()) link_.BackgroundLog()->append(text);
        if (!ran) link_.RecordStopBeforeRun(text);
    }
    // Check-only runs return here, so they never log the summary or send an alert.
    if (link_.CheckOnly()) return !completed ? 1 : clean ? 0 : 3;
    const int exitCode = completed ? link_.LastRun().ExitStatus() : 1;
    if (ran && link_.BackgroundLog()) link_.BackgroundLog()->append(OutcomeLines::Summary(link_.LastRun()));
    SendAlert(exitCode);
    return exitCode;
}

void UnattendedRun::SendAlert(int exitCode) {
    QStringList* log = link_.BackgroundLog();
    // With no background log there is nowhere to report, so no alert is sent at all.
    if (!log) return;
    AlertSettings alert = AlertSettings::Load(link_.ProgramFolder());
    // Problems found in the alert settings are logged even when no mail is wanted.
    log->append(alert.problems);
    if (!alert.Wanted(exitCode)) return;
    // The password is required only when a mail user name is set.
    alert.password =
        link_.SecretValues().Resolve(Secret::AlertPassword, alert.password,
                                     alert.user.isEmpty() ? SecretNeed::Optional : SecretNeed::Required);
    const QString problem = SendAlertMail(alert, link_.LastRun(), exitCode, link_.LastRunReportPath());
    if (!problem.isEmpty()) log->append(problem);
}

}  // namespace tarvolaqb

/*
 * Runs the update check in three steps: MayCheck decides whether to look at all, the page is
 * fetched, and Conclude reads the page and reports. CheckForUpdate chains the three with a
 * blocking fetch. Callers that fetch without blocking call MayCheck and Conclude themselves. The
 * shared UpdateSchedule gates automatic checks and is rewritten after each one, while the
 * UserInterface carries every message.
 */
#include "updates/UpdateChecker.h"

#include <QDir>
#include <QFileInfo>

#include "core/UserInterface.h"
#include "updates/FileVersion.h"
#include "updates/UpdatePage.h"
#include "updates/UpdateSchedule.h"

namespace tarvolaqb {

UpdateChecker::UpdateChecker(UpdateSchedule& schedule, UserInterface& ui, UpdateCheckSetup setup)
    : schedule_(schedule), ui_(ui), setup_(std::move(setup)) {}

QString UpdateChecker::RunningVersion() {
    // The program file sits in the configured folder. In debug mode, the version prompt appears
    // only when that file is the executable that is running.
    const QString programFile = QDir(setup_.programFolder).filePath(ProgramFileName());
    const bool runningItself =
        !setup_.runningProgram.isEmpty() &&
        QFileInfo(programFile).absoluteFilePath() == QFileInfo(setup_.runningProgram).absoluteFilePath();
    // The prompt lets a debug build pose as another version. Its preset text is only the starting
    // value of the prompt.
    if (setup_.fullDebug && runningItself)
        return ui_.AskText(QStringLiteral("Version"), QStringLiteral("Check As Version..."),
                           QStringLiteral("2008.1.0."));
    return GetFileVersionText(setup_.programFolder);
}

UpdateCheckResult UpdateChecker::CheckForUpdate(bool manual) {
    // A check that may not run returns an empty result (found is false) and shows nothing.
    if (!MayCheck(manual)) return {};
    return Conclude(manual, FetchUpdatePage(PageAddress(), setup_.timeoutMs));
}

bool UpdateChecker::MayCheck(bool manual) {
    // NextUpdateDue may itself write a first due date, so an automatic check can change the store
    // even when it does not run.
    if (!manual && !schedule_.NextUpdateDue()) return false;
    // A missing connectivity test counts as offline.
    return setup_.connected && setup_.connected();
}

QUrl UpdateChecker::PageAddress() const {
    return UpdatePageAddress(setup_.siteRoot);
}

UpdateCheckResult UpdateChecker::Conclude(bool manual, const FetchedPage& fetched) {
    UpdateCheckResult result;
    if (fetched.page) {
        // A page that holds no matching line, or a running version that cannot be read, simply
        // gives no link.
        const auto link = FindUpdateLink(*fetched.page, RunningVersion());
        // A link that would lead off the maker's site is not offered.
        if (link && !DownloadAddressOf(*link).isEmpty()) result = {true, *link};
    }

    // Every automatic check that ran is rescheduled, found or not, and reachable or not; stored
    // days take precedence over the default, as SetNextUpdateInRegistry decides.
    if (!manual)
        schedule_.SetNextUpdateInRegistry(UpdateSchedule::kDefaultDays);
    else if (!fetched.page)
        // Not finding the page says nothing about updates: say so (the automatic check stays silent).
        ui_.Warn(UpdateSiteUnreachableMessage(fetched.error));
    else if (!result.found)
        ui_.Inform(QStringLiteral("No updates were found for this version"));
    return result;
}

// The reason is appended as given, for example "HTTP status 404" or "no answer within 15 seconds"
// from the fetcher.
QString UpdateSiteUnreachableMessage(const QString& reason) {
    return QStringLiteral(
               "The update site could not be reached, so it is not known whether an update is "
               "available: %1")
        .arg(reason);
}

// The automatic path: silent unless an update is found, and then only if an offer callback is
// present.
void UpdateChecker::tmrUpdateTimer(const Offer& offer) {
    const UpdateCheckResult result = CheckForUpdate(false);
    if (result.found && offer) offer(result.link);
}

// The manual path ignores the schedule. A manual check never reschedules, and it reports to the
// user when nothing was found.
void UpdateChecker::btnUpdatesClick(const Offer& offer) {
    const UpdateCheckResult result = CheckForUpdate(true);
    if (result.found && offer) offer(result.link);
}

}  // namespace tarvolaqb

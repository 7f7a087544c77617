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
    const QString programFile = QDir(setup_.programFolder).filePath(ProgramFileName());
    const bool runningItself =
        !setup_.runningProgram.isEmpty() &&
        QFileInfo(programFile).absoluteFilePath() == QFileInfo(setup_.runningProgram).absoluteFilePath();
    if (setup_.fullDebug && runningItself)
        return ui_.AskText(QStringLiteral("Version"), QStringLiteral("Check As Version..."),
                           QStringLiteral("2008.1.0."));
    return GetFileVersionText(setup_.programFolder);
}

UpdateCheckResult UpdateChecker::CheckForUpdate(bool manual) {
    if (!manual && !schedule_.NextUpdateDue()) return {};
    if (!setup_.connected || !setup_.connected()) return {};

    UpdateCheckResult result;
    if (const auto page = FetchUpdatePage(UpdatePageAddress(setup_.siteRoot), setup_.timeoutMs)) {
        const auto link = FindUpdateLink(*page, RunningVersion());
        // A link that would lead off the maker's site is not offered.
        if (link && !DownloadAddressOf(*link).isEmpty()) result = {true, *link};
    }

    if (!manual)
        schedule_.SetNextUpdateInRegistry(UpdateSchedule::kDefaultDays);
    else if (!result.found)
        ui_.Inform(QStringLiteral("No updates were found for this version"));
    return result;
}

void UpdateChecker::tmrUpdateTimer(const Offer& offer) {
    const UpdateCheckResult result = CheckForUpdate(false);
    if (result.found && offer) offer(result.link);
}

void UpdateChecker::btnUpdatesClick(const Offer& offer) {
    const UpdateCheckResult result = CheckForUpdate(true);
    if (result.found && offer) offer(result.link);
}

}  // namespace tarvolaqb

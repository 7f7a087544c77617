#pragma once

#include <QString>
#include <functional>

#include "updates/Connectivity.h"
#include "updates/SiteAddress.h"
#include "updates/UpdatePageFetcher.h"

namespace tarvolaqb {
class UpdateSchedule;
class UserInterface;

// Where and how the update check looks.
struct UpdateCheckSetup {
    QString siteRoot;        // the maker's web site (ProgramOptions::SiteRoot)
    QString programFolder;   // holds the program file whose version is checked
    QString runningProgram;  // the running executable's own path
    bool fullDebug = false;  // lets the developer check as another version
    int timeoutMs = kUpdatePageTimeoutMs;
    std::function<bool()> connected = &IsConnectedToInternet;
};

struct UpdateCheckResult {
    bool found = false;
    QString link;  // a path on the maker's site
};

// What a manual check says when the update page could not be fetched.
QString UpdateSiteUnreachableMessage(const QString& reason);

// The automatic and the manual update check. The automatic one runs only when
// the schedule says it is due and then reschedules itself; the manual one says
// so when nothing was found.
class UpdateChecker {
public:
    using Offer = std::function<void(const QString& link)>;

    UpdateChecker(UpdateSchedule& schedule, UserInterface& ui, UpdateCheckSetup setup);

    UpdateCheckResult CheckForUpdate(bool manual);
    // The steps of a check around the page request, for a caller that
    // fetches the page without blocking: whether to fetch at all, then what
    // the fetched page offers (reporting a manual check that found nothing
    // or could not reach the site).
    bool MayCheck(bool manual);
    UpdateCheckResult Conclude(bool manual, const FetchedPage& fetched);
    QUrl PageAddress() const;
    // The automatic check (once per start) and the "Check for Updates" button:
    // a found update is handed to offer (the update dialog).
    void tmrUpdateTimer(const Offer& offer);
    void btnUpdatesClick(const Offer& offer);

    // The address the dialog opens for a link.
    QString DownloadAddressOf(const QString& link) const { return DownloadAddress(setup_.siteRoot, link); }
    const UpdateCheckSetup& Setup() const { return setup_; }

private:
    QString RunningVersion();

    UpdateSchedule& schedule_;
    UserInterface& ui_;
    UpdateCheckSetup setup_;
};

}  // namespace tarvolaqb

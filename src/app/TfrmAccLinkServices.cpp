// The engine's services the main window's pages use: the error box around
// their steps, "Check against Reckon", the alert password's store, the
// web site's pages.
#include <QPushButton>

#include "app/DebugPage.h"
#include "app/RunLock.h"
#include "app/SetupCheckAction.h"
#include "app/TfrmAccLink.h"
#include "core/LinkError.h"
#include "engine/Link.h"
#include "engine/PendingCodeCheck.h"
#include "gateway/CompanyListQueries.h"
#include "settings/MappingCheck.h"
#include "settings/SettingsStore.h"
#include "settings/ui/MappingView.h"
#include "settings/ui/SetupPage.h"
#include "updates/Launcher.h"
#include "updates/ui/DesktopLauncher.h"

namespace tarvolaqb {

void TfrmAccLink::ConnectPageServices() {
    for (auto* page : std::initializer_list<std::function<void(const std::function<void()>&)>*>{
             &tsSetup_->guarded, &tsMapping_->guarded, &tsDebug_->guarded})
        *page = [this](const std::function<void()>& step) { Guarded(step); };
    tsMapping_->checkAgainstReckon = [this] {
        Gateway* gateway = link_.Accounting();
        if (!gateway) throw LinkError(QStringLiteral("The company file is not open"));
        CompanyListQueries lists(gateway->Channel());
        MappingCheckResult result =
            CheckMappings(link_.Settings().Mappings(), lists, link_.Settings().Values().UseClass);
        // The pending batches are staged to be read: only while no other link works.
        WithProgramFolder(*this, link_, QStringLiteral("Check against Reckon"), [this, &lists, &result] {
            result.notes.append(PendingCodesNoRowMaps(*link_.Store(), link_.Settings().Mappings(), lists,
                                                      link_.Settings().Values()));
        });
        return result;
    };
    if (link_.SecretValues().Store())
        tsSetup_->SetAlertPasswordStore(
            [this](const QString& password) { return StoreAlertPassword(link_.SecretValues(), password); });
    tsSetup_->openSitePath = [this](const QString& path) {
        DesktopLauncher shell;
        LaunchExtProgram(link_.Settings().Options().SiteRoot + path, shell, link_.Ui());
    };
    connect(tsSetup_->btnCheckSetup(), &QPushButton::clicked, this, [this] { CheckSetUp(*this, link_); });
}

}  // namespace tarvolaqb

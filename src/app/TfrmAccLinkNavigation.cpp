// The main window's pages: which is in front, what leaving one needs, and
// the Mapping page opened on a code.
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <utility>

#include "app/ButtonPanel.h"
#include "app/DebugPage.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "settings/SettingsStore.h"
#include "settings/ui/MappingView.h"
#include "settings/ui/SetupPage.h"

namespace tarvolaqb {

MasterPage TfrmAccLink::ActivePage() const {
    return static_cast<MasterPage>(pcMaster_->currentIndex());
}

void TfrmAccLink::pcMasterChange(int index) {
    SettingsStore& settings = link_.Settings();
    if (index != activeIndex_) {
        // pcMasterPageChanging: the page being left stays in front while the
        // change is decided, so a refusal shows over it. Leaving
        // Configuration Settings needs complete settings; nothing changes
        // pages while a run works.
        {
            const QSignalBlocker blocker(pcMaster_);
            pcMaster_->setCurrentIndex(activeIndex_);
        }
        if (lockedForRun_ || sessionEnding_) return;
        const auto leaving = static_cast<MasterPage>(activeIndex_);
        tsMapping_->ShowInnerPage(MappingPage::Accounts);
        if (!settings.PageChanging(leaving)) return;
        // Settings changed and not saved are not left behind unasked; a
        // discarded change must leave complete settings as well.
        if (leaving == MasterPage::Setup &&
            (!SettlePendingSettings() || sessionEnding_ || !settings.PageChanging(leaving)))
            return;
        const QSignalBlocker blocker(pcMaster_);
        pcMaster_->setCurrentIndex(index);
    }
    activeIndex_ = index;
    const auto page = static_cast<MasterPage>(index);
    if (page == MasterPage::Mapping) tsMapping_->SetClassColumnVisible(settings.Values().UseClass);
    const PageControls controls = settings.PageChanged(page);
    buttons_->pnlDBButtons->setVisible(controls.recordPanelVisible);
    buttons_->btnProcess->setVisible(controls.processVisible);
    buttons_->btnDBAdd->setVisible(controls.addAndDeleteVisible);
    buttons_->btnDBDelete->setVisible(controls.addAndDeleteVisible);
    tsDebug_->BindGrid(controls.debugGridBound);
    RefreshRecordButtons();
    // A fallback for folders whose changes cannot be watched (network shares).
    if (page == MasterPage::Process && shown_) RefreshPendingCount();
}

void TfrmAccLink::ShowConfigurationPage() {
    pcMaster_->setCurrentWidget(tsSetup_);
}

// Pages do not change while a run works: asked for then (the pre-flight
// dialog's Open Mapping), the Mapping page opens as soon as the run has ended.
void TfrmAccLink::ShowMappingPage() {
    if (lockedForRun_) {
        mappingPageAfterRun_ = true;
        return;
    }
    pcMaster_->setCurrentWidget(tsMapping_);
    if (const auto target = std::exchange(mappingTarget_, std::nullopt);
        target && pcMaster_->currentWidget() == tsMapping_)
        tsMapping_->ShowCode(target->first, target->second);
}

void TfrmAccLink::SetMappingTarget(MappingPage inner, const QString& code) {
    mappingTarget_ = std::pair{inner, code};
}

}  // namespace tarvolaqb

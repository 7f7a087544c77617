/*
 * Pure decisions about which controls and record buttons the main window shows, given the page and
 * the current table's state.
 */
#include "settings/PageRules.h"

namespace tarvolaqb {

PageControls ControlsForPage(MasterPage page) {
    PageControls controls;
    controls.recordPanelVisible = page == MasterPage::Mapping || page == MasterPage::Setup;
    controls.processVisible = page == MasterPage::Process;
    controls.addAndDeleteVisible = page != MasterPage::Setup;
    controls.debugGridBound = page == MasterPage::Debug;
    return controls;
}

bool RecordActionShown(RecordAction action, MasterPage page) {
    if (page == MasterPage::Mapping) return true;
    if (page == MasterPage::Setup) return action == RecordAction::Save || action == RecordAction::Cancel;
    return false;
}

// Browse enables Add, and enables Delete only when there are records. Edit and Insert enable only
// Save and Cancel. Inactive returns no value, so the buttons stay as they are.
std::optional<RecordButtonStates> RecordButtonsFor(TableState state, bool hasRecords) {
    switch (state) {
        case TableState::Browse:
            return RecordButtonStates{true, false, false, hasRecords};
        case TableState::Edit:
        case TableState::Insert:
            return RecordButtonStates{false, true, true, false};
        case TableState::Inactive:
            break;
    }
    return std::nullopt;
}

}  // namespace tarvolaqb

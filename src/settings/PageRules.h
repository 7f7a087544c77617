#pragma once

#include <optional>

namespace tarvolaqb {

// The pages of the main window's page control, in order.
enum class MasterPage { Process = 0, Mapping = 1, Setup = 2, Debug = 3, Hidden = 4 };

// The inner pages of the Mapping page, in order.
enum class MappingPage { Accounts = 0, TaxCodes = 1, Terms = 2 };

// What a table's data source reports to the record buttons.
enum class TableState { Inactive, Browse, Edit, Insert };

enum class RecordAction { Add, Save, Cancel, Delete };

// Which controls a page shows once it has become the active page.
struct PageControls {
    bool recordPanelVisible = false;
    bool processVisible = false;
    bool addAndDeleteVisible = false;  // Save and Cancel show whenever the panel does
    bool debugGridBound = false;
};

PageControls ControlsForPage(MasterPage page);

// Whether a record action (button or shortcut) may act on the given page.
bool RecordActionShown(RecordAction action, MasterPage page);

struct RecordButtonStates {
    bool add = false;
    bool save = false;
    bool cancel = false;
    bool del = false;
};

// The record buttons for the current table's state; no value: leave them as they are.
std::optional<RecordButtonStates> RecordButtonsFor(TableState state, bool hasRecords);

}  // namespace tarvolaqb

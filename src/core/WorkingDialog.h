#pragma once

#include "core/UserInterface.h"

namespace tarvolaqb {

// Shows the working dialog for a slow step and hides it on every way out of
// the step, an error included.
class WorkingDialog {
public:
    WorkingDialog(UserInterface& ui, const QString& title) : ui_(ui) { ui_.ShowWorking(title); }
    ~WorkingDialog() { ui_.HideWorking(); }
    WorkingDialog(const WorkingDialog&) = delete;
    WorkingDialog& operator=(const WorkingDialog&) = delete;

private:
    UserInterface& ui_;
};

}  // namespace tarvolaqb

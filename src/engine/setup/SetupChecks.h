#pragma once

#include <QString>
#include <optional>

#include "engine/FolderLock.h"
#include "report/SetupCheckRecord.h"

namespace tarvolaqb {

class UserInterface;

// What the set-up check is run with.
struct SetupCheckRequest {
    QString programFolder;
    // Another link at work in the program folder (the check could not take
    // it): the checks that need the staging database or the company file
    // wait for another time.
    std::optional<FolderHolder> otherHolder;
    // DOCTOR MAIL: one test message to the alert's addresses.
    bool sendTestMail = false;
};

// The administrator's set-up check: every check into the record, a row each,
// in the order an administrator works through them (settings and folders,
// staging database, request processor and company file, what the package's
// edition answers, mappings, credential store and alert, the scheduled task,
// the last run). Changes nothing: it reads the settings and mapping files
// without taking lookup files over, opens the staging database without
// bringing its schema up to date, and asks the package only queries (and a
// delete of an id no transaction has). The working dialog names each step.
void RunSetupChecks(const SetupCheckRequest& request, UserInterface& ui, SetupCheckRecord& record);

}  // namespace tarvolaqb

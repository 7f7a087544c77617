#pragma once

// The steps of the set-up check, each a file of its own; RunSetupChecks
// calls them in order with what the earlier ones found.
#include <QString>
#include <memory>
#include <optional>

#include "core/RequestProcessor.h"
#include "engine/setup/SetupChecks.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsValues.h"

namespace tarvolaqb {

class Gateway;
class Secrets;
class StagingDatabase;
class CodeMappings;
class UserInterface;

// What the steps share.
struct SetupScene {
    const SetupCheckRequest& request;
    UserInterface& ui;
    QString folder;  // the program folder with a trailing '/'
    ProgramOptions options;
    std::optional<SettingsValues> settings;  // none: no settings file, or one that cannot be read
    bool settingsComplete = false;
    Secrets* secrets = nullptr;
    StagingDatabase* database = nullptr;  // open, or null
    bool schemaCurrent = false;
    std::unique_ptr<RequestProcessor> processor;
    Gateway* gateway = nullptr;  // with an open session, or null
    CodeMappings* mappings = nullptr;
};

// Settings complete; Pending, History, Processed and the logs' folder present
// and writable (tried with a file made and removed at once); free disk space;
// who holds the program folder.
void CheckSettingsAndFolders(SetupScene& scene, SetupCheckRecord& record);
// Opens the staging database without changing it: opens, schema current,
// forced writes. Leaves it open in the scene when it opened.
void CheckStagingDatabase(SetupScene& scene, StagingDatabase& database, SetupCheckRecord& record);
// The request processor: route, host and company queries, the file's mode,
// the link customer, and what the edition answers. Leaves the session open
// in the scene when it opened.
void CheckPackage(SetupScene& scene, Gateway& gateway, SetupCheckRecord& record);
// The mapping rows against the company file's lists, and every code the
// pending batches use mapped.
void CheckCodeMappings(SetupScene& scene, SetupCheckRecord& record);
// The credential store and the passwords the settings need; the alert's
// server, TLS and login (and, asked to, a test message).
void CheckSecretsAndAlert(SetupScene& scene, SetupCheckRecord& record);
// The scheduled task and the package's authorisation for unattended access
// (on Windows; not applicable elsewhere).
void CheckScheduling(SetupScene& scene, SetupCheckRecord& record);
// When the last run was, how it ended and its report.
void CheckLastRun(SetupScene& scene, SetupCheckRecord& record);

}  // namespace tarvolaqb

/*
 * Runs the set-up check steps in a fixed order against one shared SetupScene, then closes what
 * they opened. It normalises the program folder, loads options, settings, secrets and mappings
 * into the scene, and builds a Gateway that CheckPackage opens a session on. Later steps read the
 * scene's database, mappings and gateway pointers. The staging database step is skipped when
 * another link holds the folder. The session is ended only if CheckPackage recorded it, and any
 * exception from ending it is ignored.
 */
#include "engine/setup/SetupChecks.h"

#include <QDir>

#include "core/LinkError.h"
#include "core/UserInterface.h"
#include "engine/setup/SetupCheckSteps.h"
#include "gateway/Gateway.h"
#include "settings/CodeMappings.h"
#include "settings/SecretStore.h"
#include "settings/Secrets.h"
#include "settings/TableFiles.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

void RunSetupChecks(const SetupCheckRequest& request, UserInterface& ui, SetupCheckRecord& record) {
    SetupScene scene{request, ui};
    // Native separators become '/' and one trailing '/' is added, so a folder given as dir\sub
    // becomes dir/sub/ and every step can append a file name directly.
    scene.folder = QDir::fromNativeSeparators(request.programFolder);
    if (!scene.folder.endsWith(QLatin1Char('/'))) scene.folder += QLatin1Char('/');
    record.programFolder = scene.folder;
    scene.options = ProgramOptions::Load(scene.folder);
    try {
        scene.settings = LoadSettingsFile(scene.folder + QStringLiteral("alsetup.cfg"));
    } catch (const LinkError&) {
        scene.settings.reset();  // told by the settings row
    }
    // The secrets, database, mappings and gateway are locals whose addresses go into the scene;
    // every step runs inside this function, so none of them outlives the scene's use of it.
    Secrets secrets(scene.folder);
    secrets.UseStore(std::make_unique<SecretStore>(scene.folder), {});
    scene.secrets = &secrets;

    ui.ShowWorking(QStringLiteral("Checking the settings and folders"));
    CheckSettingsAndFolders(scene, record);

    StagingDatabase database;
    if (!request.otherHolder) {
        ui.ShowWorking(QStringLiteral("Checking the staging database"));
        CheckStagingDatabase(scene, database, record);
    }
    // The mapping files are read as they are, the ERP's lookup files where
    // the program keeps them: nothing is taken over from Pending.
    CodeMappings mappings(scene.folder);
    mappings.LoadLookupFiles(QString());
    mappings.LoadMappingFiles();
    scene.mappings = &mappings;

    // The callback given to the gateway ignores its int argument.
    Gateway gateway(ui, GatewayMode{}, scene.folder, mappings, [](int) {});
    ui.ShowWorking(QStringLiteral("Asking Reckon"));
    CheckPackage(scene, gateway, record);
    ui.ShowWorking(QStringLiteral("Checking the code mappings"));
    CheckCodeMappings(scene, record);
    ui.ShowWorking(QStringLiteral("Checking the credential store and the alert"));
    CheckSecretsAndAlert(scene, record);
    CheckScheduling(scene, record);
    CheckLastRun(scene, record);
    try {
        // Checking scene.gateway rather than the local gateway ends the session only when
        // CheckPackage actually opened one.
        if (scene.gateway) gateway.Session().EndCompanySession();
    } catch (const std::exception&) {
        // The session goes with the processor; nothing was changed through it.
    }
    database.Disconnect();
    ui.HideWorking();
}

}  // namespace tarvolaqb

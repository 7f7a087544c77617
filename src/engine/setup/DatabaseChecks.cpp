// The staging database, opened as it is: nothing upgraded, nothing written.
#include <QDir>
#include <QFile>

#include "core/LinkError.h"
#include "engine/setup/SetupCheckSteps.h"
#include "settings/Secrets.h"
#include "store/staging/SchemaCheck.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

// Adds up to four rows: whether the file is there, whether it opens, whether its schema is
// current, and whether forced writes are on. A missing file or a failed connection ends the check
// after a single failed row. On success it leaves scene.database and scene.schemaCurrent set, and
// the pending-codes check reads both.
void CheckStagingDatabase(SetupScene& scene, StagingDatabase& database, SetupCheckRecord& record) {
    const QString check = QStringLiteral("Staging database");
    const QString path = scene.folder + QLatin1String(StagingDatabase::kFileName);
    const QString native = QDir::toNativeSeparators(path);
    // This is tested before connecting, so a missing file gets its own advice instead of a
    // connection error.
    if (!QFile::exists(path)) {
        record.Add(check, SetupOutcome::Failed, QStringLiteral("%1 does not exist").arg(native),
                   QStringLiteral("Install the link again into this folder (the installer puts the database "
                                  "there), or restore ACLINK.FDB from a backup."));
        return;
    }
    try {
        // The password comes from the scene's secrets, given the configured option. A LinkError
        // from connecting becomes a failed row instead of escaping.
        database.ConnectToInspect(
            path, scene.secrets->Resolve(Secret::DatabasePassword, scene.options.DatabasePassword));
    } catch (const LinkError& error) {
        record.Add(check, SetupOutcome::Failed, error.message(),
                   QStringLiteral("Close whatever holds the database, or put its password in the credential "
                                  "store (tarvolaqb SECRETS); restore it from a backup when it is damaged."));
        return;
    }
    // This is set only after a successful connect, so later checks can test it for null to tell
    // whether the database is usable.
    scene.database = &database;
    record.Add(check, SetupOutcome::Passed, QStringLiteral("%1 opens").arg(native));

    const QString schemaCheck = QStringLiteral("Staging database schema");
    const QStringList missing = SchemaPartsMissing(database);
    // Missing schema parts give a warning, not a failure, but the flag still keeps the pending
    // batches from being read.
    scene.schemaCurrent = missing.isEmpty();
    if (missing.isEmpty())
        record.Add(schemaCheck, SetupOutcome::Passed, QStringLiteral("current"));
    else
        record.Add(
            schemaCheck, SetupOutcome::Warning,
            QStringLiteral("older than this link: it lacks %1").arg(missing.join(QStringLiteral(", "))),
            QStringLiteral("Nothing to do by hand: the next run (or the window's start) brings it up "
                           "to date. Take a backup of ACLINK.FDB first if you keep one."));

    const QString writesCheck = QStringLiteral("Staging database forced writes");
    if (ForcedWritesOn(database))
        record.Add(writesCheck, SetupOutcome::Passed, QStringLiteral("on"));
    else
        record.Add(writesCheck, SetupOutcome::Warning,
                   QStringLiteral("off: a power cut during a run can damage the database"),
                   QStringLiteral("Switch them on while no link runs: gfix -write sync %1").arg(native));
}

}  // namespace tarvolaqb

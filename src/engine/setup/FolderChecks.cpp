// The settings, the folders the link reads and writes, free disk space and
// the program folder's lock.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "engine/setup/SetupCheckSteps.h"

namespace tarvolaqb {

namespace {

// Below this a night's batches, logs and reports may not fit.
constexpr qint64 kLowDiskBytes = 500LL * 1024 * 1024;
// Free space below this fails, and below kLowDiskBytes only warns. For example, 200 MB free gives
// a warning and 30 MB gives a failure.
constexpr qint64 kFullDiskBytes = 50LL * 1024 * 1024;

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Whether this user can make a file in the folder: a file is made and removed
// at once, as permissions alone do not tell (an administrator's rights, a
// read-only share, an immutable folder).
QString WriteProblem(const QString& folder) {
    // QTemporaryFile replaces the XXXXXX with a unique part, so the probe never clashes with a
    // file already in the folder.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("tarvolaqb-setup-check-XXXXXX.tmp")));
    // The open's error text becomes the reason in the failed row; an empty return means the folder
    // can be written.
    if (!probe.open()) return probe.errorString();
    probe.close();
    // The probe is removed at once so that it leaves nothing behind in the folder.
    probe.remove();
    return {};
}

// Adds exactly one row per folder. It tests existence, then being a directory, then writability,
// and stops at the first failure. madeByLink marks folders the link creates itself, whose absence
// passes instead of failing. whatFor only fills the advice.
void CheckFolder(const QString& name, const QString& folder, const QString& whatFor, bool madeByLink,
                 SetupCheckRecord& record) {
    const QString check = name + QStringLiteral(" folder");
    const QFileInfo info(folder);
    if (!info.exists()) {
        if (madeByLink)
            record.Add(check, SetupOutcome::Passed,
                       QStringLiteral("%1 does not exist yet; the first run makes it").arg(Native(folder)));
        else
            record.Add(check, SetupOutcome::Failed, QStringLiteral("%1 does not exist").arg(Native(folder)),
                       QStringLiteral("Create the folder %1 (%2), or choose the right folder on the "
                                      "Configuration Settings page.")
                           .arg(Native(folder), whatFor));
        return;
    }
    // This is tested before the write probe, which tries to make a file inside the path.
    if (!info.isDir()) {
        record.Add(check, SetupOutcome::Failed,
                   QStringLiteral("%1 is a file, not a folder").arg(Native(folder)),
                   QStringLiteral("Choose a folder on the Configuration Settings page."));
        return;
    }
    if (const QString problem = WriteProblem(folder); !problem.isEmpty()) {
        record.Add(check, SetupOutcome::Failed,
                   QStringLiteral("%1 cannot be written by this user: %2").arg(Native(folder), problem),
                   QStringLiteral("Give the user the scheduled task runs as the right to change files in %1 "
                                  "(the folder's Properties, Security).")
                       .arg(Native(folder)));
        return;
    }
    record.Add(check, SetupOutcome::Passed,
               QStringLiteral("%1 is there and can be written").arg(Native(folder)));
}

// Integer division drops the remainder, so 1572864 bytes (1.5 MB) shows as "1 MB".
QString Megabytes(qint64 bytes) {
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

}  // namespace

// Adds rows for the settings, each folder, free disk space and the folder lock. Only complete
// settings set scene.settingsComplete. The Pending, History and Processed folders are checked only
// when settings exist and name their path. The Log and Program folders are checked in every case,
// because both come from scene.folder.
void CheckSettingsAndFolders(SetupScene& scene, SetupCheckRecord& record) {
    const QString settingsCheck = QStringLiteral("Settings");
    if (!scene.settings) {
        record.Add(settingsCheck, SetupOutcome::Failed,
                   QStringLiteral("%1 is missing or cannot be read")
                       .arg(Native(scene.folder + QStringLiteral("alsetup.cfg"))),
                   QStringLiteral("Start TarvolaQB with its window and fill in the Configuration Settings "
                                  "page."));
    } else if (const QString missing = MissingSettingsItem(*scene.settings); !missing.isEmpty()) {
        record.Add(settingsCheck, SetupOutcome::Failed, QStringLiteral("%1 is not filled in").arg(missing),
                   QStringLiteral("Fill in %1 on the Configuration Settings page.").arg(missing));
    } else {
        scene.settingsComplete = true;
        record.Add(settingsCheck, SetupOutcome::Passed,
                   QStringLiteral("complete: cutover %1, company file %2")
                       .arg(scene.settings->Cutover.toString(QStringLiteral("dd/MM/yyyy")),
                            Native(scene.settings->CompanyFile)));
    }

    const QString logs = scene.folder + QStringLiteral("Background_Logs");
    // A blank InPath skips both of its folders instead of probing an empty path.
    if (scene.settings && !scene.settings->InPath.trimmed().isEmpty()) {
        const QString pending = QDir::fromNativeSeparators(scene.settings->InPath);
        CheckFolder(QStringLiteral("Pending"), pending,
                    QStringLiteral("where the ERP leaves its batch files"), false, record);
        // History lies inside the Pending folder and the link makes it, so its absence still
        // passes.
        const QString history = QDir(pending).filePath(QStringLiteral("History"));
        CheckFolder(QStringLiteral("History"), history,
                    QStringLiteral("where processed batch files are kept"), true, record);
    }
    if (scene.settings && !scene.settings->OutPath.trimmed().isEmpty())
        CheckFolder(QStringLiteral("Processed"), QDir::fromNativeSeparators(scene.settings->OutPath),
                    QStringLiteral("where the result files for the ERP go"), false, record);
    CheckFolder(QStringLiteral("Log"), logs, QStringLiteral("the logs and reports"), true, record);
    // The program folder itself holds the staging database and the lock.
    CheckFolder(QStringLiteral("Program"), scene.folder, QStringLiteral("the program's own folder"), false,
                record);

    // Space is measured on the program folder's volume, where the staging database, logs and
    // reports are written; the Pending and Processed folders may be on other volumes.
    const QStorageInfo disk(scene.folder);
    // QStorageInfo::bytesAvailable is the space this user may use, which can be less than the
    // volume's free space when quotas apply.
    const qint64 free = disk.bytesAvailable();
    const QString diskCheck = QStringLiteral("Free disk space");
    const QString found = QStringLiteral("%1 free on %2").arg(Megabytes(free), Native(disk.rootPath()));
    const QString freeUp =
        QStringLiteral("Free space on %1: the runs write the staging database, logs and reports there.")
            .arg(Native(disk.rootPath()));
    if (free < kFullDiskBytes)
        record.Add(diskCheck, SetupOutcome::Failed, found, freeUp);
    else if (free < kLowDiskBytes)
        record.Add(diskCheck, SetupOutcome::Warning, found, freeUp);
    else
        record.Add(diskCheck, SetupOutcome::Passed, found);

    const QString lockCheck = QStringLiteral("Program folder lock");
    // The row only reports the other holder; it neither waits for nor takes the lock.
    if (scene.request.otherHolder)
        record.Add(lockCheck, SetupOutcome::Failed,
                   QStringLiteral("another TarvolaQB link is working in this program folder: %1")
                       .arg(scene.request.otherHolder->Describe(QDateTime::currentDateTime())),
                   QStringLiteral("Let it finish (a scheduled run ends by itself; a window's operation when "
                                  "its dialog is closed), then run the set-up check again: the staging "
                                  "database and the company file are checked only while no other link "
                                  "works."));
    else
        record.Add(lockCheck, SetupOutcome::Passed,
                   QStringLiteral("no other TarvolaQB link is working here"));
}

}  // namespace tarvolaqb

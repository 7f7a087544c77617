/*
 * Checks the folder and company-file paths of settings before they are saved, and words the
 * question shown about any problems. FolderWriteProblem tests in order: a blank path, a missing
 * path, a path that is not a directory, and then whether a temporary file can be created.
 * SettingsPathProblems runs that test on the Pending and Processed paths and checks that the
 * company file exists, skipping any value equal to the saved one. SavePathsQuestion joins the
 * resulting sentences.
 */
#include "settings/FolderCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "settings/SettingsValues.h"

namespace tarvolaqb {

QString FolderWriteProblem(const QString& folder) {
    if (folder.trimmed().isEmpty()) return QStringLiteral("no folder is given");
    const QFileInfo info(folder);
    if (!info.exists()) return QStringLiteral("the folder does not exist");
    if (!info.isDir()) return QStringLiteral("it is not a folder");
    // QTemporaryFile replaces the XXXXXX with a unique suffix and removes the file when probe goes
    // out of scope, so a successful check leaves nothing in the folder.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tarvolaqb-write-check-XXXXXX")));
    if (!probe.open()) return QStringLiteral("no file can be written in it (%1)").arg(probe.errorString());
    return {};
}

QStringList SettingsPathProblems(const SettingsValues& values, const SettingsValues* saved) {
    QStringList problems;
    const auto folder = [&](const char* name, const QString& path, const QString& before) {
        // Only skips when there is a saved record to compare with. On a first save (saved is null)
        // every path is checked, because the empty "before" value is never consulted.
        if (saved && path == before) return;
        const QString problem = FolderWriteProblem(path);
        if (!problem.isEmpty())
            problems.append(QStringLiteral("The %1 folder %2: %3.")
                                .arg(QLatin1String(name), QDir::toNativeSeparators(path), problem));
    };
    // Each problem reads, for example, "The Pending folder C:\In: the folder does not exist.",
    // with the path in native separators.
    folder("Pending", values.InPath, saved ? saved->InPath : QString());
    folder("Processed", values.OutPath, saved ? saved->OutPath : QString());
    // A company file reached through a remote connection lies on another machine.
    if (!values.RemoteConnection && !(saved && values.CompanyFile == saved->CompanyFile) &&
        !values.CompanyFile.trimmed().isEmpty() && !QFileInfo(values.CompanyFile).isFile())
        problems.append(QStringLiteral("The company file %1 does not exist.")
                            .arg(QDir::toNativeSeparators(values.CompanyFile)));
    return problems;
}

QString SavePathsQuestion(const QStringList& problems) {
    return problems.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nA run with them stops before it posts anything. Save these settings anyway?");
}

}  // namespace tarvolaqb

/*
 * Splits a line of launch text into a program and its parameters, hands both to a ShellLauncher,
 * and turns the failure codes it names into error messages. SplitLaunchText decides the split from
 * a fixed offset after the first dot. It uses HasFileExtension to decide whether the parameters
 * name a file that needs quoting. LaunchExtProgram splits first, then opens, then reports.
 */
#include "updates/Launcher.h"

#include <algorithm>

#include "core/UserInterface.h"

namespace tarvolaqb {
namespace {

// Whether the last name in a path has an extension: a "." after the last
// folder or drive separator, followed by something.
bool HasFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The last of the three separators wins. For "a.b/c" the dot is at 1 and the slash at 3, so
    // there is no extension; for "c.txt" no separator is found (-1), so there is.
    qsizetype separator = -1;
    for (const QChar c : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')})
        separator = std::max(separator, path.lastIndexOf(c));
    // A trailing dot does not count: in "file." the dot is the last character, so this is false.
    return dot > separator && dot + 1 < path.size();
}

}  // namespace

LaunchCommand SplitLaunchText(const QString& sFileName) {
    LaunchCommand command{sFileName, {}};
    const qsizetype dot = sFileName.indexOf(QLatin1Char('.'));
    // Assumes a three-letter extension. For "C:\Prog\setup.exe /quiet" the first dot is at 13, so
    // the blank is expected at 17, which is where it sits.
    const qsizetype blank = dot + 4;
    if (dot < 0 || blank >= sFileName.size() || sFileName[blank] != QLatin1Char(' ')) return command;

    // file is "C:\Prog\setup.exe" and parameters "/quiet" in the example; the blank itself goes to
    // neither.
    command.file = sFileName.left(blank);
    command.parameters = sFileName.mid(blank + 1);
    const QString& parameters = command.parameters;
    // Parameters that look like a file name and hold a blank, such as C:\My Docs\a.txt, are
    // wrapped in quotes so they reach the program as one argument. Text already starting with a
    // quote is left as it is.
    if (HasFileExtension(parameters) && parameters.contains(QLatin1Char(' ')) &&
        !parameters.startsWith(QLatin1Char('"'))) {
        QString quoted = parameters;
        // Inner quotes are doubled before wrapping, so a"b becomes "a""b".
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        command.parameters = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return command;
}

void LaunchExtProgram(const QString& sFileName, ShellLauncher& shell, UserInterface& ui) {
    // Text of blanks only is ignored as well; no error is shown.
    if (sFileName.trimmed().isEmpty()) return;
    const LaunchCommand command = SplitLaunchText(sFileName);
    switch (shell.Open(command.file, command.parameters)) {
        case ShellResult::kFileNotFound:
            ui.Error(QStringLiteral("File not found, make sure the file path is correct."));
            break;
        case ShellResult::kPathNotFound:
            ui.Error(QStringLiteral("The system cannot find the path specified"));
            break;
        case ShellResult::kAccessDenied:
            ui.Error(QStringLiteral("The operating system denied access to the specified file"));
            break;
        case ShellResult::kNoAssociation:
            ui.Error(QStringLiteral("There is no application associated with the given filename extension."));
            break;
        // Success and any failure code not listed here pass silently.
        default:
            break;
    }
}

}  // namespace tarvolaqb

/*
 * Carries out a ShellLauncher open with Qt. Web addresses and documents go to QDesktopServices,
 * while executables are started directly as detached processes. Missing or unreadable files are
 * mapped to the failure codes of ShellResult, and every success returns kOpened, which is above
 * 32.
 */
#include "updates/ui/DesktopLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tarvolaqb {
namespace {

// "https://..." or "mailto:..." but not "C:\..." (a one-letter scheme is a drive).
bool IsAddress(const QString& file) {
    const QUrl url(file, QUrl::StrictMode);
    // The scheme must be longer than one letter, so "C:\x" is a drive path, not an address.
    return url.isValid() && url.scheme().size() > 1;
}

}  // namespace

int DesktopLauncher::Open(const QString& file, const QString& parameters) {
    // An address that comes with parameters is not sent to the browser; it is handled as a file
    // path below.
    if (IsAddress(file) && parameters.isEmpty())
        return QDesktopServices::openUrl(QUrl(file)) ? ShellResult::kOpened : ShellResult::kNoAssociation;

    const QFileInfo info(file);
    if (!info.exists())
        return info.absoluteDir().exists() ? ShellResult::kFileNotFound : ShellResult::kPathNotFound;
    if (!info.isReadable()) return ShellResult::kAccessDenied;
    if (info.isFile() && info.isExecutable()) {
        // The parameters are split as a command line and passed as separate arguments, so quotes
        // added by SplitLaunchText group words as one argument. A start that fails is reported as
        // access denied.
        return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters))
                   ? ShellResult::kOpened
                   : ShellResult::kAccessDenied;
    }
    // Anything else, such as a document or a folder, goes to its associated application.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))
               ? ShellResult::kOpened
               : ShellResult::kNoAssociation;
}

}  // namespace tarvolaqb

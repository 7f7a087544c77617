/*
 * Moves a lookup file from the Pending folder into the program folder, replacing any older copy,
 * or else falls back to that copy. A blank Pending folder means only the program folder is
 * consulted.
 */
#include "settings/LookupFiles.h"

#include <QDir>
#include <QFile>

namespace tarvolaqb {

QString TakeOverLookupFile(const QString& sPendingFolder, const QString& sProgramFolder,
                           const QString& sFileName) {
    const QString kept = QDir(sProgramFolder).filePath(sFileName);
    const QString arrived =
        sPendingFolder.trimmed().isEmpty() ? QString() : QDir(sPendingFolder).filePath(sFileName);
    if (!arrived.isEmpty() && QFile::exists(arrived)) {
        // QFile::rename does not overwrite an existing file, so the old copy must go first.
        if (QFile::exists(kept)) QFile::remove(kept);
        return QFile::rename(arrived, kept) ? kept : QString();
    }
    return QFile::exists(kept) ? kept : QString();
}

}  // namespace tarvolaqb

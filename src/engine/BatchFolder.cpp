#include "engine/BatchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvolaqb {

QString WithTrailingSeparator(const QString& folder) {
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

QStringList PendingBatchFiles(const QString& inPath) {
    const QString folder = WithTrailingSeparator(inPath);
    if (folder.isEmpty()) return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.dat")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    // QDir matches name filters without regard to letter case, as the ERP's
    // file system does.
    return dir.entryList();
}

QString HistoryFolder(const QString& inPath) { return WithTrailingSeparator(inPath) + QStringLiteral("History/"); }

bool BatchAlreadyProcessed(const QString& inPath, const QString& fileName) {
    return QFileInfo(HistoryFolder(inPath) + fileName).isFile();
}

bool MoveToHistory(const QString& inPath, const QString& fileName) {
    const QString source = WithTrailingSeparator(inPath) + fileName;
    const QString target = HistoryFolder(inPath) + fileName;
    if (!QFileInfo(source).isFile()) return false;
    if (!QDir().mkpath(HistoryFolder(inPath))) return false;
    if (QFileInfo::exists(target) && !QFile::remove(target)) return false;
    return QFile::rename(source, target);
}

}  // namespace tarvolaqb

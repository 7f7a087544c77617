/*
 * Lists, checks and moves batch files between the Pending folder and its History subfolder. Every
 * path is built from the folder with a trailing '/', so file names are appended directly; the move
 * functions report failure through an optional reason pointer instead of throwing.
 */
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
    // An empty folder returns nothing rather than letting QDir list the current directory.
    if (folder.isEmpty()) return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.dat")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    // QDir matches name filters without regard to letter case, as the ERP's
    // file system does.
    return dir.entryList();
}

QString HistoryFolder(const QString& inPath) {
    return WithTrailingSeparator(inPath) + QStringLiteral("History/");
}

bool BatchAlreadyProcessed(const QString& inPath, const QString& fileName) {
    return QFileInfo(HistoryFolder(inPath) + fileName).isFile();
}

bool MoveToHistory(const QString& inPath, const QString& fileName, QString* reason) {
    const QString source = WithTrailingSeparator(inPath) + fileName;
    const QString target = HistoryFolder(inPath) + fileName;
    // Stores the reason when a pointer is given and yields false, so each check can return through
    // it.
    const auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (!QFileInfo(source).isFile()) return fail(QStringLiteral("the batch file is no longer there"));
    if (!QDir().mkpath(HistoryFolder(inPath)))
        return fail(QStringLiteral("the History folder cannot be made"));
    QFile old(target);
    // QFile::rename does not overwrite an existing file, so an older copy in History is removed
    // first.
    if (old.exists() && !old.remove()) return fail(old.errorString());
    QFile file(source);
    // Either the rename succeeds, or fail records its error and the function returns false.
    return file.rename(target) || fail(file.errorString());
}

QString SetAsideInHistory(const QString& inPath, const QString& fileName, QString* reason) {
    const QString source = WithTrailingSeparator(inPath) + fileName;
    const QString arrived = QFileInfo(source).lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = fileName + QStringLiteral(".arrived-") + arrived;
    // The counter starts at 2 and rises until a name is free, giving the arrived name followed by
    // -2, -3 and so on.
    for (int n = 2; QFileInfo::exists(HistoryFolder(inPath) + name); ++n)
        name = fileName + QStringLiteral(".arrived-") + arrived + QLatin1Char('-') + QString::number(n);
    QFile file(source);
    if (file.rename(HistoryFolder(inPath) + name)) return name;
    if (reason) *reason = file.errorString();
    return {};
}

QString RenameInHistory(const QString& inPath, const QString& fileName, const QString& suffix,
                        QString* reason) {
    QFile file(HistoryFolder(inPath) + fileName);
    if (file.rename(HistoryFolder(inPath) + fileName + suffix)) return fileName + suffix;
    if (reason) *reason = file.errorString();
    return {};
}

QString PendingFolderProblem(const QString& inPath) {
    const QString folder = WithTrailingSeparator(inPath);
    if (folder.isEmpty()) return QStringLiteral("no Pending folder is set");
    const QFileInfo info(folder);
    if (!info.isDir()) return QStringLiteral("the folder does not exist");
    // Listing needs read permission and entering the folder needs execute permission, so a lack of
    // either is reported.
    if (!info.isReadable() || !info.isExecutable()) return QStringLiteral("permission denied");
    return {};
}

}  // namespace tarvolaqb

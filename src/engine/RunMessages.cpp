#include "engine/RunMessages.h"

#include <QDir>
#include <QLocale>

namespace tarvolaqb::RunMessages {

QString LogDateTime(const QDateTime& at) {
    const QLocale locale = QLocale::system();
    return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(at.time(), QLocale::LongFormat);
}

QString RunStartLine(const QDateTime& at) {
    return QStringLiteral("Started processing at: ") + LogDateTime(at);
}

QString RunEndLine(const QDateTime& at) {
    return QStringLiteral("Processing Completed at: ") + LogDateTime(at);
}

QString BatchStartLine(const QString& batchNumber) {
    return QStringLiteral("Processing Batch No: ") + batchNumber;
}

QString AlreadyProcessed(const QString& batchNumber) {
    return QStringLiteral("Batch No: ") + batchNumber +
           QStringLiteral(" has already been processed and will be skipped");
}

QString ResultFileNotWritten(const QString& path, const QString& reason) {
    return QStringLiteral("The result file %1 could not be written: %2").arg(path, reason);
}

QString NotMovedToHistory(const QString& path, const QString& reason) {
    return QStringLiteral("The batch file %1 could not be moved to History: %2").arg(path, reason);
}

QString FolderNotWritable(const QString& which, const QString& path, const QString& reason) {
    return QStringLiteral(
               "The %1 folder %2 cannot be written (%3): nothing was posted and the batches stay in Pending. "
               "Correct the folder on Configuration Settings, then process again.")
        .arg(which, QDir::toNativeSeparators(path), reason);
}

QString PendingFolderNotRead(const QString& path, const QString& reason) {
    return QStringLiteral("The Pending folder %1 could not be read: %2").arg(path, reason);
}

QString StoppedForMapping(const QString& batchNumber) {
    return QStringLiteral("Open Mapping was chosen for Batch No %1; no further batch was taken")
        .arg(batchNumber);
}

}  // namespace tarvolaqb::RunMessages

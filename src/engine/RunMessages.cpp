/*
 * Builds the run's log and status lines from fixed English wording, with the caller's batch
 * numbers, file names, paths and reasons slotted in. Each function is a plain string builder that
 * keeps no state. Times go through LogDateTime in the system locale, so the same instant reads
 * differently on machines with different regional settings.
 */
#include "engine/RunMessages.h"

#include <QDir>
#include <QLocale>

namespace tarvolaqb::RunMessages {

// Uses the machine's regional settings, not the application's default locale: the date in short
// form and the time in long form.
QString LogDateTime(const QDateTime& at) {
    const QLocale locale = QLocale::system();
    return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(at.time(), QLocale::LongFormat);
}

// Start and end lines both go through LogDateTime, so their stamps always have the same form.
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

// Both markers are filled by one arg call, so a file name that itself contains "%2" is not
// expanded a second time.
QString SetAside(const QString& fileName, const QString& setAsideAs) {
    return QStringLiteral("%1: already processed: set aside as History/%2").arg(fileName, setAsideAs);
}

QString NotSetAside(const QString& fileName, const QString& reason) {
    return QStringLiteral("%1: already processed: could not be set aside (%2); left in Pending")
        .arg(fileName, reason);
}

QString UndoneBatchTakenAgain(const QString& batchNumber, const QString& fileName) {
    return QStringLiteral("Batch No: %1 was undone: %2 is processed again").arg(batchNumber, fileName);
}

QString ResultFileNotWritten(const QString& path, const QString& reason) {
    return QStringLiteral("The result file %1 could not be written: %2").arg(path, reason);
}

QString NotMovedToHistory(const QString& path, const QString& reason) {
    return QStringLiteral("The batch file %1 could not be moved to History: %2").arg(path, reason);
}

// Only the path is turned into native separators (backslashes on Windows); which and reason are
// inserted as given.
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

QString FolderBusy(const QString& holder, const QString& consequence) {
    return QStringLiteral("Another TarvolaQB link is working in this program folder: %1; %2")
        .arg(holder, consequence);
}

// Two chained arg calls: holder fills %1, then minutes is written as a decimal number into the
// marker left over.
QString WaitingForFolder(const QString& holder, int minutes) {
    return QStringLiteral(
               "Waiting for another TarvolaQB link working in this program folder: %1 (at most %2 "
               "minutes)")
        .arg(holder)
        .arg(minutes);
}

}  // namespace tarvolaqb::RunMessages

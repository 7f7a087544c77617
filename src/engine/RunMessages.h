#pragma once

#include <QDateTime>
#include <QString>

namespace tarvolaqb {

// The run's messages, in the words the users and the ERP's support know.
namespace RunMessages {

inline const QString kMapTaxCodes = QStringLiteral("Please map Tax Codes before processing");
inline const QString kMapTerms = QStringLiteral("Please map Terms before processing");
inline const QString kLinkCustomerMissing =
    QStringLiteral("You must setup a Customer in Reckon with the name Tarvola");
inline const QString kProcessingCompleted = QStringLiteral("Processing Completed");
inline const QString kNothingProcessed = QStringLiteral("No accounting batch files were processed");
inline const QString kLoadingBatch = QStringLiteral("Loading data from batch file...");
inline const QString kLoadingValidation = QStringLiteral("Loading validation data...");
// The stops every operation words alike.
inline const QString kSettingsIncomplete = QStringLiteral("The settings are not complete.");
inline const QString kDatabaseNotOpen = QStringLiteral("The accounting link database is not open.");
inline const QString kUnexpectedError = QStringLiteral("an unexpected error");

// Date and time as the log shows them: regional short date, a blank, long time.
QString LogDateTime(const QDateTime& at);

QString RunStartLine(const QDateTime& at);
QString RunEndLine(const QDateTime& at);
QString BatchStartLine(const QString& batchNumber);
QString AlreadyProcessed(const QString& batchNumber);
// The copy of a batch already in History, kept unread (or left in Pending
// when it cannot be moved), and the copy of an undone batch taken again.
QString SetAside(const QString& fileName, const QString& setAsideAs);
QString NotSetAside(const QString& fileName, const QString& reason);
QString UndoneBatchTakenAgain(const QString& batchNumber, const QString& fileName);
// What keeps a batch from finishing, in both forms alike.
QString ResultFileNotWritten(const QString& path, const QString& reason);
QString NotMovedToHistory(const QString& path, const QString& reason);
QString PendingFolderNotRead(const QString& path, const QString& reason);
// Another link holds the program folder: who, and what it means for the
// operation that did not start ("nothing was done and the batches stay in Pending").
QString FolderBusy(const QString& holder, const QString& consequence);
QString WaitingForFolder(const QString& holder, int minutes);
// A folder the run writes to that cannot take a file: the run stops before
// it posts anything. which: "Processed" or "History".
QString FolderNotWritable(const QString& which, const QString& path, const QString& reason);
// The run's stop when the user leaves a batch to mend its mappings.
QString StoppedForMapping(const QString& batchNumber);

}  // namespace RunMessages

}  // namespace tarvolaqb

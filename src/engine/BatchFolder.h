#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

// The Pending folder's batch files: every file matching "*.dat" (letter case
// ignored, hidden files too), in name order so that runs are repeatable.
QStringList PendingBatchFiles(const QString& inPath);

// The Pending folder's History subfolder, with a trailing separator.
QString HistoryFolder(const QString& inPath);

// Whether a batch of this name was processed before: it is in History.
bool BatchAlreadyProcessed(const QString& inPath, const QString& fileName);

// Moves the processed batch file, under its own name, into History, creating
// History when it is missing and replacing an older copy. Returns whether the
// file is now in History, and otherwise why not in reason (the next run takes
// the batch again and finds its postings already posted).
bool MoveToHistory(const QString& inPath, const QString& fileName, QString* reason = nullptr);

// Why the Pending folder cannot be listed, or empty when it can.
QString PendingFolderProblem(const QString& inPath);

// A folder with a trailing separator.
QString WithTrailingSeparator(const QString& folder);

}  // namespace tarvolaqb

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

// Moves a pending batch file whose name is taken in History into History
// under a name no other file has: the name, ".arrived-" and the time the file
// was last written (yyyyMMdd-HHmmss), a counter after it when that is taken
// too. Returns the new name (without the folder), or empty with why not in
// reason: the file then stays in Pending.
QString SetAsideInHistory(const QString& inPath, const QString& fileName, QString* reason = nullptr);

// Renames the archived batch file in History to name + suffix; returns the
// new name, or empty with why not in reason.
QString RenameInHistory(const QString& inPath, const QString& fileName, const QString& suffix,
                        QString* reason = nullptr);

// Why the Pending folder cannot be listed, or empty when it can.
QString PendingFolderProblem(const QString& inPath);

// A folder with a trailing separator.
QString WithTrailingSeparator(const QString& folder);

}  // namespace tarvolaqb

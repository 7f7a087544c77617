#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "store/staging/BatchLoader.h"

namespace tarvolaqb {

class StagingDatabase;
class UserInterface;

// The core of the developer buttons of the Debug page (shown with FULLDEBUG).
// Each works on the batch file the user chose; a Yes to the loader's
// deletion question deletes that file.

// "load DB": reads the file into the batch table set (a file that cannot be
// read is reported in an OK box and loading goes on with no tables), stages
// every column under the working dialog "Loading data from batch file...",
// then under "Loading pre validation data..." finds the earliest dates and
// hands them to loadValidation (the gateway's existing bill and journal ids).
// Returns the module list.
QStringList LoadDb(StagingDatabase& db, UserInterface& ui, const QString& batchFilePath,
                   const std::function<void(const EarliestDates&)>& loadValidation);

// "Read Batch": stages the file the same way and writes, to the program folder
// + the file's name + ".log", one line "TABLE RC: rows" per non-empty table
// other than CREDITTERMS. Returns those lines.
QStringList ReadBatch(StagingDatabase& db, UserInterface& ui, const QString& batchFilePath,
                      const QString& programFolder);

// "Save Journals": the existing journal ids to the program folder + "Journals.txt".
void SaveJournals(const QStringList& existingJournalIds, const QString& programFolder);

}  // namespace tarvolaqb

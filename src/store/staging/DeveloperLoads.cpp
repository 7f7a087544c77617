/*
 * Runs a batch file through BatchLoader under working dialogs: LoadDb stages it and passes the
 * earliest dates to a validation callback, ReadBatch stages it and logs each module's row count to
 * a file in the program folder.
 */
#include "store/staging/DeveloperLoads.h"

#include <QDir>
#include <QFileInfo>

#include "core/LinkError.h"
#include "core/LogFile.h"
#include "core/RunHelpers.h"
#include "core/UserInterface.h"

namespace tarvolaqb {

namespace {

// The batch's tables; a file that cannot be read is reported and gives none.
std::vector<BatchTable> ReadTables(UserInterface& ui, const QString& batchFilePath) {
    try {
        return ReadBatchFile(batchFilePath);
    } catch (const LinkError& e) {
        // The batch number comes from the file name, so it is available even when reading the file
        // failed.
        const QString text = e.message() + "\rerror with Batch No: " +
                             BatchNumberFromFileName(QFileInfo(batchFilePath).fileName());
        ui.Error(text);
        // An empty list still flows on: staging does nothing and LoadDb still computes dates from
        // whatever the staging tables hold.
        return {};
    }
}

// Hides the working dialog however the step ends.
template <typename Step>
auto UnderWorkingDialog(UserInterface& ui, const QString& title, Step step) {
    ui.ShowWorking(title);
    // Declared after ShowWorking, so its destructor hides the dialog whether step returns or
    // throws.
    struct Hide {
        UserInterface& ui;
        ~Hide() { ui.HideWorking(); }
    } hide{ui};
    return step();
}

}  // namespace

QStringList LoadDb(StagingDatabase& db, UserInterface& ui, const QString& batchFilePath,
                   const std::function<void(const EarliestDates&)>& loadValidation) {
    const std::vector<BatchTable> tables = ReadTables(ui, batchFilePath);
    BatchLoader loader(db, ui);
    const QStringList modules = UnderWorkingDialog(ui, QStringLiteral("Loading data from batch file..."),
                                                   [&] { return loader.StageBatch(tables, batchFilePath); });
    UnderWorkingDialog(ui, QStringLiteral("Loading pre validation data..."), [&] {
        const EarliestDates dates = loader.FindEarliestDates(modules);
        if (loadValidation) loadValidation(dates);
        return 0;
    });
    return modules;
}

QStringList ReadBatch(StagingDatabase& db, UserInterface& ui, const QString& batchFilePath,
                      const QString& programFolder) {
    const std::vector<BatchTable> tables = ReadTables(ui, batchFilePath);
    BatchLoader loader(db, ui);
    QStringList lines;
    UnderWorkingDialog(ui, QStringLiteral("Loading data from batch file..."), [&] {
        return loader.StageBatch(tables, batchFilePath, [&](const QString& table, int rows) {
            lines.append(table + " RC: " + QString::number(rows));
        });
    });
    // Example: batch file B12.dat gives programFolder/B12.dat.log holding lines such as "X RC:
    // 40".
    WriteLogFile(QDir(programFolder).filePath(QFileInfo(batchFilePath).fileName() + ".log"), lines);
    return lines;
}

void SaveJournals(const QStringList& existingJournalIds, const QString& programFolder) {
    // The ids go to Journals.txt in the program folder.
    WriteLogFile(QDir(programFolder).filePath(QStringLiteral("Journals.txt")), existingJournalIds);
}

}  // namespace tarvolaqb

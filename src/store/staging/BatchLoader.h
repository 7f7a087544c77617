#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "store/BatchTableSet.h"
#include "store/CachedTable.h"

namespace tarvolaqb {

class StagingDatabase;
class UserInterface;

// The earliest transaction dates of a staged batch, which bound the
// validation queries of the accounting gateway; 1901-01-01 when there is
// nothing to take.
struct EarliestDates {
    QDate MinPODate;
    QDate MinTransDate;
};

// Moves one batch's tables from the batch table set into the staging tables
// of the same names. The rows of the last table read stay in the loader
// (qryFBLoader_) until the next one is read.
class BatchLoader {
public:
    BatchLoader(StagingDatabase& db, UserInterface& ui) : db_(db), ui_(ui) {}

    // "delete from " + table, committed at once.
    void ClearStagingTable(const QString& table);

    // Reads the table held in a batch column into the loader and returns the
    // column's size in bytes (0 loads nothing). A signature or version the
    // loader refuses, or a missing staging table, raises its error unchanged.
    // A stream the reader cannot read is tried once more; when it fails again
    // the problem is reported through the user interface (both forms; on Yes
    // the batch file is deleted) and RunStopped is raised.
    qsizetype LoadBatchTable(const QString& table, const QByteArray& stream, const QString& batchFilePath);

    // Checks the stream's header against the staging table and gives the
    // table's column names joined by commas.
    QString CheckBatchStream(const QString& table, const QByteArray& stream);

    // Inserts every row of the loader into the staging table, matching
    // columns by name (a staging column the ERP table lacks stays null; an
    // ERP column the staging table lacks is ignored). The rows go in one
    // transaction; when one is refused, the rows before it are committed and
    // the engine's error is raised.
    void CopyToStagingTable(const QString& table);

    // Commits after every this many rows instead of once per table (1 is a
    // commit per row, as the benchmark compares); 0, the default, means once.
    void SetRowsPerCommit(int rows) { rowsPerCommit_ = rows; }

    // MinPODate from FINANCIALPURCHASEINVOICES; MinTransDate over the journal
    // modules of the list.
    EarliestDates FindEarliestDates(const QStringList& moduleList);

    // The run driver's sequence for every column of a batch, in column order:
    // clear, load, and for a non-empty table copy it and (when it is a module,
    // as CREDITTERMS is not) add it to the module list, which is returned. onModule, when given, hears
    // each module and its row count as it is read.
    QStringList StageBatch(const std::vector<BatchTable>& tables, const QString& batchFilePath,
                           const std::function<void(const QString& table, int rows)>& onModule = {});

    // The rows of the last table read; null before the first or after an empty one.
    const CachedTable* Loaded() const { return loaded_ ? &*loaded_ : nullptr; }

private:
    StagingDatabase& db_;
    UserInterface& ui_;
    std::optional<CachedTable> loaded_;
    int rowsPerCommit_ = 0;
};

}  // namespace tarvolaqb

#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/PreflightFinding.h"
#include "core/UserInterface.h"
#include "engine/PostingFlows.h"
#include "engine/RunStore.h"
#include "report/RunRecord.h"

namespace tarvolaqb {

// The accounting ids the company file holds: bills and vendor credits, journals.
struct ExistingIds {
    QStringList billIds;
    QStringList journalIds;
};

// What a run asks of the settings and of the accounting gateway around the
// batches themselves.
struct RunHooks {
    std::function<QString()> inPath;   // the Pending folder
    std::function<QString()> outPath;  // the Processed folder
    std::function<QDate()> cutover;
    std::function<bool()> taxCodesMapped;  // every tax code mapping row has a Reckon code
    std::function<bool()> termsMapped;     // the same for the terms mapping
    std::function<bool()> checkLinkCustomer;
    // Refills the existing bill and journal ids: which of the ids the history
    // holds for the batch the company file still holds; gives both lists.
    std::function<ExistingIds(const RecordedIds&)> loadExistingIds;
    std::function<void()> showPendingCount;
    std::function<void()> stampLastRun;
    // The ERP cost centre mapped to a Reckon account, for what-to-do hints;
    // may be empty.
    std::function<QString(const QString& accountName)> costCentreOfAccount;
    // The pre-flight check of the staged batch (its modules); none: no check.
    std::function<QList<PreflightFinding>(const QStringList& modules)> preflight;
    // Background runs leave a batch with findings in Pending ([Link] HoldBatchesWithProblems).
    bool holdBatchesWithProblems = false;
};

// One run over the Pending folder: the pre-run checks, then every batch file
// in name order (register, stage, validation data, post every module, result
// file, move to History), then the completion report. The closing steps (the
// pending count and the LastRun stamp) run however the run ends. What became
// of every batch goes into the run record; the background log gets its
// outcome lines after each batch.
class BatchRun {
public:
    using Clock = std::function<QDateTime()>;

    // The store and the flows may be missing (a staging database that did
    // not open): the pre-run checks still run, and the run then stops.
    BatchRun(RunStore* store, PostingFlows* flows, UserInterface& ui, RunHooks hooks,
             QStringList* backgroundLog, Clock clock, RunRecord* record = nullptr)
        : store_(store),
          flows_(flows),
          ui_(ui),
          hooks_(std::move(hooks)),
          log_(backgroundLog),
          clock_(std::move(clock)),
          record_(record ? record : &ownRecord_) {}

    // Returns false when a pre-run check stopped the run. Errors of the run
    // (a staging error, an unreadable table: RunStopped) propagate after the
    // closing steps.
    bool ProcessBatches();

private:
    bool PreRunChecks();
    QString WriteFoldersProblem() const;
    void ProcessPendingFolder(const QString& inPath);
    // False when no further batch is to be taken (the user chose Open Mapping).
    bool ProcessBatch(const QString& fileName, int& rowBase);
    // A pending file whose name is taken in History: true when it is to be
    // processed (the archived batch was undone), else it was set aside.
    bool TakeAgain(const QString& inPath, const QString& fileName, const QString& batchNumber);
    // The pre-flight check of the staged batch, reported before anything is
    // posted; false when the batch stays in Pending.
    bool Preflight(const QString& batchNumber, const QStringList& modules, int& rowBase, bool& stop,
                   BatchOutcome& outcome);
    // Reads the batch file; false when it cannot be read (reported, and on
    // the user's Yes deleted).
    bool OpenBatch(const QString& path, const QString& batchNumber, BatchOutcome& outcome);
    bool AskToDelete(const QString& path, const QString& batchNumber, const QString& error);
    // Result file and move to History; a step that fails is reported and
    // leaves the batch in Pending.
    void WriteBatchResult(const QString& fileName, const BatchState& batch, BatchOutcome& outcome);
    // The rejected rows the result file returns, by module, noted in the
    // outcome each with what to do.
    QHash<QString, QList<RejectedRow>> CollectRejectedRows(BatchOutcome& outcome);
    void FinishBatch(BatchOutcome& outcome);
    void ReportProblem(const QString& text);
    void AddLogLine(const QString& line);

    RunStore* store_;
    PostingFlows* flows_;
    UserInterface& ui_;
    RunHooks hooks_;
    QStringList* log_;
    Clock clock_;
    RunRecord ownRecord_;
    RunRecord* record_;
};

}  // namespace tarvolaqb

#include "engine/BatchRun.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "core/UnreadableBatch.h"
#include "core/WorkingDialog.h"
#include "engine/BatchFolder.h"
#include "engine/PreflightStep.h"
#include "engine/ResultFile.h"
#include "engine/RunMessages.h"
#include "preflight/FindingText.h"
#include "report/FixHints.h"
#include "report/OutcomeLines.h"
#include "settings/FolderCheck.h"

namespace tarvolaqb {

namespace {

// Runs the closing steps when the run leaves its guarded part, however it leaves.
class ClosingSteps {
public:
    explicit ClosingSteps(const RunHooks& hooks) : hooks_(hooks) {}
    ~ClosingSteps() {
        try {
            hooks_.showPendingCount();
            hooks_.stampLastRun();
        } catch (...) {
            // An error of the closing steps must not hide the run's own error.
        }
    }
    ClosingSteps(const ClosingSteps&) = delete;
    ClosingSteps& operator=(const ClosingSteps&) = delete;

private:
    const RunHooks& hooks_;
};

void LeaveInPending(BatchOutcome& outcome, const QString& problem, const QString& why) {
    outcome.status = BatchStatus::LeftInPending;
    outcome.problems.append(problem);
    if (outcome.pendingWhy.isEmpty()) outcome.pendingWhy = why;
}

}  // namespace

void BatchRun::AddLogLine(const QString& line) {
    if (log_) log_->append(line);
}

// A problem that keeps the run from finishing its work: a box interactively,
// a log line in the background.
void BatchRun::ReportProblem(const QString& text) {
    ui_.ShowMessage({MessageKind::Error, text, text});
}

bool BatchRun::PreRunChecks() {
    const auto stop = [this](const QString& message) {
        record_->Stop(RunStopCause::PreRunCheck, message);
        ui_.Inform(message, QStringLiteral("Error: ") + message);
        return false;
    };
    try {
        if (!hooks_.taxCodesMapped()) return stop(RunMessages::kMapTaxCodes);
        if (!hooks_.termsMapped()) return stop(RunMessages::kMapTerms);
        if (!hooks_.checkLinkCustomer()) return stop(RunMessages::kLinkCustomerMissing);
        const QString folders = WriteFoldersProblem();
        if (!folders.isEmpty()) return stop(folders);
    } catch (...) {
        hooks_.showPendingCount();
        throw;
    }
    return true;
}

// The result file and the batch's move to History come after its postings:
// a folder that cannot take them would leave posted batches in Pending.
// Asked only when there is something to post.
QString BatchRun::WriteFoldersProblem() const {
    if (!hooks_.inPath || !hooks_.outPath) return {};
    const QString inPath = WithTrailingSeparator(hooks_.inPath());
    if (!PendingFolderProblem(inPath).isEmpty() || PendingBatchFiles(inPath).isEmpty()) return {};
    const QString outPath = hooks_.outPath();
    if (const QString problem = FolderWriteProblem(outPath); !problem.isEmpty())
        return RunMessages::FolderNotWritable(QStringLiteral("Processed"), outPath, problem);
    const QString history = HistoryFolder(inPath);
    QDir().mkpath(history);
    if (const QString problem = FolderWriteProblem(history); !problem.isEmpty())
        return RunMessages::FolderNotWritable(QStringLiteral("History"), history, problem);
    return {};
}

bool BatchRun::ProcessBatches() {
    record_->started = clock_();
    AddLogLine(RunMessages::RunStartLine(record_->started));
    // Start-up's own lines come before the run's; only the run's count here.
    const qsizetype linesBeforeRun = log_ ? log_->size() : 0;
    if (!PreRunChecks()) {
        hooks_.showPendingCount();
        return false;
    }
    {
        ClosingSteps closing(hooks_);
        if (!store_ || !flows_) throw LinkError(QStringLiteral("The accounting link database is not open."));
        store_->SetCompanyFile(record_->companyFile);
        flows_->ResolveInterruptedPostings();
        ui_.ClearProgress();
        // The completion box is the run's owner's to show, once the run
        // report it offers has been written.
        ProcessPendingFolder(WithTrailingSeparator(hooks_.inPath()));
        if (log_ && log_->size() == linesBeforeRun) AddLogLine(RunMessages::kNothingProcessed);
        record_->ended = clock_();
        AddLogLine(RunMessages::RunEndLine(record_->ended));
    }
    return true;
}

void BatchRun::ProcessPendingFolder(const QString& inPath) {
    const QString problem = PendingFolderProblem(inPath);
    if (!problem.isEmpty()) {
        const QString text = RunMessages::PendingFolderNotRead(inPath, problem);
        record_->problems.append(text);
        ReportProblem(text);
        return;
    }
    int rowBase = 0;
    const QStringList files = PendingBatchFiles(inPath);
    for (qsizetype i = 0; i < files.size(); ++i) {
        bool goOn = false;
        try {
            goOn = ProcessBatch(files[i], rowBase);
        } catch (...) {
            record_->notTaken.append(files.mid(i + 1));
            throw;
        }
        if (!goOn) {
            record_->notTaken.append(files.mid(i + 1));
            return;
        }
    }
}

// A batch file that cannot be read: the user may delete it (a background
// run never does).
bool BatchRun::AskToDelete(const QString& path, const QString& batchNumber, const QString& error) {
    return ui_.AskYesNo(UnreadableBatchQuestion(error, batchNumber),
                        UnreadableBatchLine(error, batchNumber)) &&
           QFile::remove(path);
}

bool BatchRun::OpenBatch(const QString& path, const QString& batchNumber, BatchOutcome& outcome) {
    try {
        store_->OpenBatch(path);
        return true;
    } catch (const LinkError& error) {
        const bool deleted = AskToDelete(path, batchNumber, error.message());
        LeaveInPending(outcome,
                       QStringLiteral("The batch file could not be read: ") + error.message() +
                           (deleted ? QStringLiteral(" (deleted)") : QString()),
                       deleted ? QStringLiteral("its file could not be read and was deleted")
                               : QStringLiteral("its file could not be read"));
        return false;
    }
}

bool BatchRun::Preflight(const QString& batchNumber, const QStringList& modules, int& rowBase, bool& stop,
                         BatchOutcome& outcome) {
    if (!hooks_.preflight) return true;
    const QList<PreflightFinding> findings = hooks_.preflight(modules);
    if (findings.isEmpty()) return true;
    ReportFindings(ui_, log_, batchNumber, findings, rowBase);
    for (const PreflightFinding& finding : findings)
        record_->findings.append(QStringLiteral("Batch No: %1: ").arg(batchNumber) + PreflightLine(finding));
    const PreflightVerdict verdict =
        DecideAfterFindings(ui_, batchNumber, findings, hooks_.holdBatchesWithProblems);
    if (verdict == PreflightVerdict::Post) {
        ui_.SetProgressCell(rowBase - 1, ProgressColumn::Complete, true);
        return true;
    }
    const QString held = PreflightMessages::LeftInPendingLine(batchNumber);
    LeaveInPending(outcome, held, QStringLiteral("held by its pre-flight problems, nothing posted"));
    AddLogLine(held);
    if (verdict == PreflightVerdict::LeaveAndStop) {
        stop = true;
        record_->Stop(RunStopCause::OpenMapping, RunMessages::StoppedForMapping(batchNumber));
        ui_.ShowMappingPage();
    }
    return false;
}

bool BatchRun::ProcessBatch(const QString& fileName, int& rowBase) {
    const QString inPath = WithTrailingSeparator(hooks_.inPath());
    const QString batchNumber = BatchNumberFromFileName(fileName);
    if (BatchAlreadyProcessed(inPath, fileName) && !TakeAgain(inPath, fileName, batchNumber)) return true;
    store_->RegisterBatch(fileName);
    BatchOutcome outcome;
    outcome.batchNumber = batchNumber;
    outcome.fileName = fileName;
    AddLogLine(RunMessages::BatchStartLine(batchNumber));
    ui_.BatchStarted(batchNumber);
    try {
        if (!OpenBatch(inPath + fileName, batchNumber, outcome)) {
            FinishBatch(outcome);
            return true;
        }

        QStringList modules;
        try {
            WorkingDialog working(ui_, RunMessages::kLoadingBatch);
            modules = store_->StageBatch(inPath + fileName);
        } catch (const UnreadableBatchTable& error) {
            // A table the loader could not read stops the run, as it always has.
            const bool deleted = AskToDelete(inPath + fileName, batchNumber, error.message());
            record_->Stop(
                RunStopCause::Error,
                QStringLiteral("a batch table of Batch No %1 could not be read: %2%3")
                    .arg(batchNumber, error.message(), deleted ? QStringLiteral(" (deleted)") : QString()));
            throw RunStopped();
        }
        bool stop = false;
        if (!Preflight(batchNumber, modules, rowBase, stop, outcome)) {
            FinishBatch(outcome);
            return !stop;
        }
        // Taken after the check: the module rows follow its row, when there is one.
        BatchState batch{batchNumber, rowBase, false, &outcome};
        {
            WorkingDialog working(ui_, RunMessages::kLoadingValidation);
            const ExistingIds ids = hooks_.loadExistingIds(store_->RecordedIdsOfBatch(modules));
            store_->SetExistingIds(ids.billIds, ids.journalIds);
        }
        QStringList captions;
        for (const QString& table : modules) captions.append(ModuleCaption(table));
        ui_.AddBatchRows(batchNumber, captions);

        flows_->SetCutover(hooks_.cutover());
        for (int h = 0; h < modules.size(); ++h) flows_->PostModule(h, modules[h], batch);
        rowBase += static_cast<int>(modules.size());
        if (batch.failed) outcome.status = BatchStatus::Failed;
        WriteBatchResult(fileName, batch, outcome);
    } catch (...) {
        // The run stops; the report still shows how far this batch got.
        LeaveInPending(outcome, QStringLiteral("The run stopped while this batch was processed."),
                       QStringLiteral("the run stopped while it was processed"));
        record_->batches.append(outcome);
        ui_.BatchEnded(outcome);
        throw;
    }
    FinishBatch(outcome);
    return true;
}

// A batch in History is never posted again, but the new copy is not
// destroyed unread: the ERP may have sent a corrected batch under the same
// name. It goes into History under a name of its own and the run says so
// (not taken). Only when the link's memory shows every posting of the
// archived batch undone (an undo whose rename failed) is it processed; the
// archived copy then takes the undone name first, where it can.
bool BatchRun::TakeAgain(const QString& inPath, const QString& fileName, const QString& batchNumber) {
    if (store_->BatchFileUndone(fileName)) {
        AddLogLine(RunMessages::UndoneBatchTakenAgain(batchNumber, fileName));
        RenameInHistory(inPath, fileName,
                        QStringLiteral(".undone-") + clock_().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        return true;
    }
    ui_.Inform(RunMessages::AlreadyProcessed(batchNumber));
    QString reason;
    const QString setAsideAs = SetAsideInHistory(inPath, fileName, &reason);
    const QString text = setAsideAs.isEmpty() ? RunMessages::NotSetAside(fileName, reason)
                                              : RunMessages::SetAside(fileName, setAsideAs);
    AddLogLine(text);
    record_->notTaken.append(text);
    return false;
}

void BatchRun::FinishBatch(BatchOutcome& outcome) {
    record_->batches.append(outcome);
    for (const QString& line : OutcomeLines::BatchLines(outcome, record_->postCreditTax)) AddLogLine(line);
    ui_.BatchEnded(outcome);
}

// The result file keeps the prefix_number name the ERP expects; the batch
// file moves to History under its own name, so a name without "_" or in
// another letter case is moved too and never taken again. A result the ERP
// would never see keeps the batch in Pending: the next run finds its
// postings in the history and writes the result.
void BatchRun::WriteBatchResult(const QString& fileName, const BatchState& batch, BatchOutcome& outcome) {
    const QHash<QString, QList<RejectedRow>> rows = CollectRejectedRows(outcome);
    MemTable result = BuildBatchResult(batch.failed, [this, &rows](const QString& table) {
        return rows.contains(table) ? rows.value(table) : store_->InvalidRows(table);
    });
    try {
        outcome.resultFile = SaveBatchResult(
            result, hooks_.outPath(), ResultFileName(BatchPrefixFromFileName(fileName), batch.batchNumber));
    } catch (const LinkError& error) {
        LeaveInPending(outcome, error.message(), QStringLiteral("its result file could not be written"));
        return ReportProblem(error.message());
    }
    QString reason;
    if (!MoveToHistory(hooks_.inPath(), fileName, &reason)) {
        const QString text =
            RunMessages::NotMovedToHistory(WithTrailingSeparator(hooks_.inPath()) + fileName, reason);
        LeaveInPending(outcome, text, QStringLiteral("it could not be moved to History"));
        ReportProblem(text);
    }
}

QHash<QString, QList<RejectedRow>> BatchRun::CollectRejectedRows(BatchOutcome& outcome) {
    const HintContext context{hooks_.costCentreOfAccount};
    QHash<QString, QString> statusCodes;  // table + key -> the package's status code
    for (RejectedEntry& posting : outcome.rejectedPostings) {
        posting.hint = FixHint(posting.statusCode, posting.message, context);
        statusCodes.insert(posting.table + QLatin1Char('\n') + posting.key, posting.statusCode);
    }
    QHash<QString, QList<RejectedRow>> rowsByTable;
    for (ModuleOutcome& module : outcome.modules) {
        const QList<RejectedRow> rows = store_->InvalidRows(module.table);
        rowsByTable.insert(module.table, rows);
        module.rowsRejected = static_cast<int>(rows.size());
        for (const RejectedRow& row : rows) {
            const QString code = statusCodes.value(module.table + QLatin1Char('\n') + row.keyValue);
            outcome.rejectedRows.append({module.table, module.caption, row.keyValue,
                                         row.sysUniqueId.toDouble(), row.message, code,
                                         FixHint(code, row.message, context)});
        }
    }
    return rowsByTable;
}

}  // namespace tarvolaqb

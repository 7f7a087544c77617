#include "engine/BatchRun.h"

#include <QFile>

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "core/WorkingDialog.h"
#include "engine/BatchFolder.h"
#include "engine/PreflightStep.h"
#include "engine/ResultFile.h"
#include "engine/RunMessages.h"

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

}  // namespace

void BatchRun::AddLogLine(const QString& line) {
    if (log_) log_->append(line);
}

bool BatchRun::PreRunChecks() {
    try {
        if (!hooks_.taxCodesMapped()) {
            ui_.Inform(RunMessages::kMapTaxCodes, QStringLiteral("Error: ") + RunMessages::kMapTaxCodes);
            return false;
        }
        if (!hooks_.termsMapped()) {
            ui_.Inform(RunMessages::kMapTerms, QStringLiteral("Error: ") + RunMessages::kMapTerms);
            return false;
        }
        if (!hooks_.checkLinkCustomer()) {
            ui_.Inform(RunMessages::kLinkCustomerMissing,
                       QStringLiteral("Error: ") + RunMessages::kLinkCustomerMissing);
            return false;
        }
    } catch (...) {
        hooks_.showPendingCount();
        throw;
    }
    return true;
}

bool BatchRun::ProcessBatches() {
    AddLogLine(RunMessages::RunStartLine(clock_()));
    if (!PreRunChecks()) {
        hooks_.showPendingCount();
        return false;
    }
    {
        ClosingSteps closing(hooks_);
        if (!store_ || !flows_) throw LinkError(QStringLiteral("The accounting link database is not open."));
        ui_.ClearProgress();
        int rowBase = 0;
        const QString inPath = WithTrailingSeparator(hooks_.inPath());
        for (const QString& fileName : PendingBatchFiles(inPath))
            if (!ProcessBatch(fileName, rowBase)) break;
        if (!ui_.IsBackground()) ui_.Inform(RunMessages::kProcessingCompleted);
        if (log_ && log_->size() == 1) AddLogLine(RunMessages::kNothingProcessed);
        AddLogLine(RunMessages::RunEndLine(clock_()));
    }
    return true;
}

bool BatchRun::OpenBatch(const QString& path, const QString& batchNumber) {
    try {
        store_->OpenBatch(path);
        return true;
    } catch (const LinkError& error) {
        if (ui_.AskYesNo(RunMessages::UnreadableBatchQuestion(error.message(), batchNumber),
                         RunMessages::UnreadableBatchLine(error.message(), batchNumber)))
            QFile::remove(path);
        return false;
    }
}

bool BatchRun::Preflight(const QString& batchNumber, const QStringList& modules, int& rowBase, bool& stop) {
    if (!hooks_.preflight) return true;
    const QList<PreflightFinding> findings = hooks_.preflight(modules);
    if (findings.isEmpty()) return true;
    ReportFindings(ui_, log_, batchNumber, findings, rowBase);
    const PreflightVerdict verdict = DecideAfterFindings(ui_, batchNumber, findings, hooks_.holdBatchesWithProblems);
    if (verdict == PreflightVerdict::Post) return true;
    ++heldBatches_;
    AddLogLine(PreflightMessages::LeftInPendingLine(batchNumber));
    if (verdict == PreflightVerdict::LeaveAndStop) {
        stop = true;
        ui_.ShowMappingPage();
    }
    return false;
}

bool BatchRun::ProcessBatch(const QString& fileName, int& rowBase) {
    const QString inPath = WithTrailingSeparator(hooks_.inPath());
    const QString batchNumber = BatchNumberFromFileName(fileName);
    if (BatchAlreadyProcessed(inPath, fileName)) {
        ui_.Inform(RunMessages::AlreadyProcessed(batchNumber));
        QFile::remove(inPath + fileName);
        return true;
    }
    store_->RegisterBatch(fileName);
    AddLogLine(RunMessages::BatchStartLine(batchNumber));
    if (!OpenBatch(inPath + fileName, batchNumber)) return true;

    QStringList modules;
    {
        WorkingDialog working(ui_, RunMessages::kLoadingBatch);
        modules = store_->StageBatch(inPath + fileName);
    }
    bool stop = false;
    if (!Preflight(batchNumber, modules, rowBase, stop)) return !stop;
    BatchState batch{batchNumber, rowBase, false};
    {
        WorkingDialog working(ui_, RunMessages::kLoadingValidation);
        const ExistingIds ids = hooks_.loadExistingIds(store_->FindEarliestDates(modules));
        store_->SetExistingIds(ids.billIds, ids.journalIds);
    }
    QStringList captions;
    for (const QString& table : modules) captions.append(ModuleCaption(table));
    ui_.AddBatchRows(batchNumber, captions);

    flows_->SetCutover(hooks_.cutover());
    for (int h = 0; h < modules.size(); ++h) flows_->PostModule(h, modules[h], batch);
    rowBase += static_cast<int>(modules.size());
    WriteBatchResult(fileName, batch);
    return true;
}

// The result file keeps the prefix_number name the ERP expects; the batch
// file moves to History under its own name, so a name without "_" or in
// another letter case is moved too and never taken again.
void BatchRun::WriteBatchResult(const QString& fileName, const BatchState& batch) {
    MemTable result = BuildBatchResult(batch.failed, [this](const QString& table) { return store_->InvalidRows(table); });
    SaveBatchResult(result, hooks_.outPath(), ResultFileName(BatchPrefixFromFileName(fileName), batch.batchNumber));
    MoveToHistory(hooks_.inPath(), fileName);
}

}  // namespace tarvolaqb

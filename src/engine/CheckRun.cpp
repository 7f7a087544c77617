#include "engine/CheckRun.h"

#include "core/LinkError.h"
#include "core/RunHelpers.h"
#include "core/UnreadableBatch.h"
#include "engine/BatchFolder.h"
#include "engine/PreflightStep.h"
#include "engine/RunMessages.h"

namespace tarvolaqb {

void CheckRun::AddLogLine(const QString& line) {
    if (log_) log_->append(line);
}

bool CheckRun::CheckBatches() {
    AddLogLine(PreflightMessages::CheckStartLine(clock_()));
    bool clean = true;
    // The run would stop at these; the check reports them and goes on.
    if (!hooks_.taxCodesMapped()) {
        AddLogLine(QStringLiteral("Error: ") + RunMessages::kMapTaxCodes);
        clean = false;
    }
    if (!hooks_.termsMapped()) {
        AddLogLine(QStringLiteral("Error: ") + RunMessages::kMapTerms);
        clean = false;
    }
    if (!store_) throw LinkError(QStringLiteral("The accounting link database is not open."));
    const QString inPath = WithTrailingSeparator(hooks_.inPath());
    for (const QString& fileName : PendingBatchFiles(inPath))
        if (!CheckBatch(inPath, fileName)) clean = false;
    AddLogLine(PreflightMessages::CheckEndLine(clock_()));
    return clean;
}

bool CheckRun::CheckBatch(const QString& inPath, const QString& fileName) {
    const QString batchNumber = BatchNumberFromFileName(fileName);
    if (BatchAlreadyProcessed(inPath, fileName)) {
        AddLogLine(RunMessages::AlreadyProcessed(batchNumber));
        return true;
    }
    AddLogLine(QStringLiteral("Checking Batch No: ") + batchNumber);
    try {
        store_->OpenBatch(inPath + fileName);
    } catch (const LinkError& error) {
        AddLogLine(UnreadableBatchLine(error.message(), batchNumber));
        return false;
    }
    const QList<PreflightFinding> findings = hooks_.preflight(store_->StageBatch(inPath + fileName));
    if (findings.isEmpty()) {
        AddLogLine(PreflightMessages::CleanLine(batchNumber));
        return true;
    }
    int noGridRows = 0;
    ReportFindings(ui_, log_, batchNumber, findings, noGridRows);
    return false;
}

}  // namespace tarvolaqb

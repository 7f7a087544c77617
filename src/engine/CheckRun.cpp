/*
 * Walks the Pending folder in the run's own order, reading, staging and pre-flight checking each
 * batch file, and appends one CheckedBatch per file to the record. Each batch ends one of four
 * ways: already in History, unreadable, with findings, or clean, where it keeps the verdict it was
 * built with.
 */
#include "engine/CheckRun.h"

#include "core/LinkError.h"
#include "core/RunHelpers.h"
#include "core/UnreadableBatch.h"
#include "engine/BatchFolder.h"
#include "engine/PreflightStep.h"
#include "engine/RunMessages.h"
#include "preflight/FindingText.h"

namespace tarvolaqb {

void CheckRun::AddLogLine(const QString& line) {
    if (log_) log_->append(line);
}

bool CheckRun::CheckBatches() {
    AddLogLine(PreflightMessages::CheckStartLine(clock_()));
    // The run would stop at these; the check reports them and goes on.
    if (!hooks_.taxCodesMapped()) record_.mappingProblems.append(RunMessages::kMapTaxCodes);
    if (!hooks_.termsMapped()) record_.mappingProblems.append(RunMessages::kMapTerms);
    for (const QString& problem : record_.mappingProblems) AddLogLine(QStringLiteral("Error: ") + problem);
    // Thrown only after the mapping problems are in the record and the log, so they are still
    // reported when there is no database.
    if (!store_) throw LinkError(RunMessages::kDatabaseNotOpen);
    const QString inPath = WithTrailingSeparator(hooks_.inPath());
    for (const QString& fileName : PendingBatchFiles(inPath))
        record_.batches.append(CheckBatch(inPath, fileName));
    AddLogLine(PreflightMessages::CheckEndLine(clock_()));
    return record_.Clean();
}

CheckedBatch CheckRun::CheckBatch(const QString& inPath, const QString& fileName) {
    CheckedBatch checked{BatchNumberFromFileName(fileName), fileName};
    const QString& batchNumber = checked.batchNumber;
    // A name already in History ends this batch's check at once: nothing is opened or staged, and
    // nothing is set aside or renamed.
    if (BatchAlreadyProcessed(inPath, fileName)) {
        AddLogLine(RunMessages::AlreadyProcessed(batchNumber));
        checked.verdict = CheckedBatch::Verdict::AlreadyProcessed;
        return checked;
    }
    AddLogLine(QStringLiteral("Checking Batch No: ") + batchNumber);
    QStringList modules;
    try {
        store_->OpenBatch(inPath + fileName);
        modules = store_->StageBatch(inPath + fileName);
    } catch (const LinkError& error) {
        // Said, never deleted: the dry run changes nothing.
        AddLogLine(UnreadableBatchLine(error.message(), batchNumber));
        checked.verdict = CheckedBatch::Verdict::Unreadable;
        checked.findings.append(error.message());
        return checked;
    }
    const QList<PreflightFinding> findings = hooks_.preflight(modules);
    if (findings.isEmpty()) {
        AddLogLine(PreflightMessages::CleanLine(batchNumber));
        return checked;
    }
    // The dry run adds no batch rows of its own, so this row base starts at zero and whatever the
    // reporting does to it is dropped.
    int noGridRows = 0;
    ReportFindings(ui_, log_, batchNumber, findings, noGridRows);
    checked.verdict = CheckedBatch::Verdict::Problems;
    for (const PreflightFinding& finding : findings) checked.findings.append(PreflightLine(finding));
    return checked;
}

}  // namespace tarvolaqb

// The Link's UNDO mode: start-up, then one batch taken back out of the
// company file, logged and reported as a run is.
#include <QDir>
#include <QScopeGuard>

#include "core/LinkError.h"
#include "core/RunHelpers.h"
#include "engine/Link.h"
#include "engine/PostingRecovery.h"
#include "report/UndoReport.h"
#include "store/staging/PostingMemory.h"

namespace tarvolaqb {

void Link::SilentUndo(const UndoRequest& request) {
    lastUndo_ = RecordUndo(request);
    if (backgroundLog_) backgroundLog_->append(UndoLogLines(lastUndo_));
    WriteUndoReport();
    exitCode_ = lastUndo_.ExitStatus();
}

const UndoRecord& Link::UndoBatch(const UndoRequest& request) {
    lastUndo_ = RecordUndo(request);
    WriteUndoReport();
    return lastUndo_;
}

UndoRecord Link::PreviewUndo(const QString& batchFile) {
    UndoRequest request;
    request.batchFile = batchFile;
    request.batchNumber = BatchNumberFromFileName(batchFile);
    request.check = true;
    request.force = true;
    request.valid = !batchFile.trimmed().isEmpty();
    return RecordUndo(request);
}

QList<RememberedBatch> Link::RememberedBatches() {
    if (!runStore_) throw LinkError(QStringLiteral("The accounting link database is not open."));
    return PostingMemory(*staging_).Batches();
}

UndoRecord Link::RecordUndo(const UndoRequest& request) {
    UndoRecord record;
    record.started = Now();
    record.batchNumber = request.batchNumber;
    record.check = request.check;
    try {
        RunUndo(request, record);
    } catch (const std::exception& error) {
        record.stopped = true;
        record.stopReason = ErrorText(error);
        if (record.stopReason.isEmpty()) record.stopReason = QStringLiteral("an unexpected error");
    }
    record.ended = Now();
    return record;
}

void Link::RunUndo(const UndoRequest& request, UndoRecord& record) {
    runInProgress_ = true;
    const auto finished = qScopeGuard([this] { runInProgress_ = false; });
    if (!request.valid)
        throw LinkError(QStringLiteral("Usage: tarvolaqb UNDO <batch number or batch file> [CHECK] [FORCE]"));
    if (backgroundLog_)
        backgroundLog_->append((request.check ? QStringLiteral("Checking undo of Batch No: ")
                                              : QStringLiteral("Started undo of Batch No: ")) +
                               request.batchNumber + QStringLiteral(" at: ") +
                               Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The window has started up already; the unattended command starts up here.
    if (UndoMode() && !FormShow()) throw LinkError(QStringLiteral("The settings are incomplete."));
    if (!gateway_ || !runStore_) throw LinkError(QStringLiteral("The accounting link database is not open."));
    record.companyFile = settings_.Values().CompanyFile;
    // An add an interrupted run left unsettled may belong to this batch: it
    // is settled first, so that the undo knows every posting the batch made.
    if (!request.check) PostingRecovery(*runStore_, *gateway_).ResolveOpenSets();
    PostingMemory memory(*staging_);
    UndoRun run(memory, gateway_->Channel(), record, settings_.Values().InPath, clock_);
    PostedCompanyFile olderRuns(programFolder_ + QStringLiteral("Background_Logs"));
    run.SetOlderRuns(&olderRuns);
    run.Undo(request);
}

// Background_Logs/DDMMYYYY_HHMM_undo.html and .json (a check's _undo_check),
// beside the undo's log; never in place of a run's report.
void Link::WriteUndoReport() {
    lastUndoReportPath_.clear();
    try {
        if (!QDir().mkpath(programFolder_ + QStringLiteral("Background_Logs")))
            throw LinkError(QStringLiteral("Cannot create the folder %1Background_Logs").arg(programFolder_));
        const QString stem = programFolder_ + QStringLiteral("Background_Logs/") +
                             lastUndo_.ended.toString(QStringLiteral("ddMMyyyy_HHmm")) +
                             (lastUndo_.check ? QStringLiteral("_undo_check") : QStringLiteral("_undo"));
        lastUndoReportPath_ = tarvolaqb::WriteUndoReport(lastUndo_, stem);
    } catch (const LinkError& error) {
        if (ui_) ui_->ShowMessage({MessageKind::Warning, error.message(), error.message()});
    }
}

}  // namespace tarvolaqb

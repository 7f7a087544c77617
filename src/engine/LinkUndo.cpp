// The Link's UNDO mode: start-up, then one batch taken back out of the
// company file, logged and reported as a run is.
#include <QDir>
#include <QScopeGuard>

#include "core/LinkError.h"
#include "engine/Link.h"
#include "engine/PostingRecovery.h"
#include "report/UndoReport.h"
#include "store/staging/PostingMemory.h"

namespace tarvolaqb {

void Link::SilentUndo(const UndoRequest& request) {
    lastUndo_ = UndoRecord();
    lastUndo_.started = Now();
    lastUndo_.batchNumber = request.batchNumber;
    lastUndo_.check = request.check;
    try {
        RunUndo(request);
    } catch (const std::exception& error) {
        lastUndo_.stopped = true;
        lastUndo_.stopReason = ErrorText(error);
        if (lastUndo_.stopReason.isEmpty()) lastUndo_.stopReason = QStringLiteral("an unexpected error");
    }
    lastUndo_.ended = Now();
    if (backgroundLog_) backgroundLog_->append(UndoLogLines(lastUndo_));
    WriteUndoReport();
    exitCode_ = lastUndo_.ExitStatus();
}

void Link::RunUndo(const UndoRequest& request) {
    runInProgress_ = true;
    const auto finished = qScopeGuard([this] { runInProgress_ = false; });
    if (!request.valid) throw LinkError(QStringLiteral("Usage: tarvolaqb UNDO <batch number> [CHECK]"));
    if (backgroundLog_)
        backgroundLog_->append((request.check ? QStringLiteral("Checking undo of Batch No: ")
                                              : QStringLiteral("Started undo of Batch No: ")) +
                               request.batchNumber + QStringLiteral(" at: ") +
                               Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    if (!FormShow()) throw LinkError(QStringLiteral("The settings are incomplete."));
    if (!gateway_ || !runStore_) throw LinkError(QStringLiteral("The accounting link database is not open."));
    lastUndo_.companyFile = settings_.Values().CompanyFile;
    // An add an interrupted run left unsettled may belong to this batch: it
    // is settled first, so that the undo knows every posting the batch made.
    if (!request.check) PostingRecovery(*runStore_, *gateway_).ResolveOpenSets();
    PostingMemory memory(*staging_);
    UndoRun run(memory, gateway_->Channel(), lastUndo_, settings_.Values().InPath, clock_);
    run.Undo(request);
}

// Background_Logs/DDMMYYYY_HHMM_undo.html and .json, beside the undo's log.
void Link::WriteUndoReport() {
    try {
        if (!QDir().mkpath(programFolder_ + QStringLiteral("Background_Logs")))
            throw LinkError(QStringLiteral("Cannot create the folder %1Background_Logs").arg(programFolder_));
        QString stem = BackgroundLogPath(lastUndo_.ended);
        stem.chop(4);  // ".log"
        lastRunReportPath_ = tarvolaqb::WriteUndoReport(lastUndo_, stem);
    } catch (const LinkError& error) {
        if (ui_) ui_->ShowMessage({MessageKind::Warning, error.message(), error.message()});
    }
}

}  // namespace tarvolaqb

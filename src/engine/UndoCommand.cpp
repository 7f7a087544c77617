/*
 * Wraps the undo of one batch, or its CHECK, as an operation. The constructor copies the request's
 * batch number and mode onto the shared record. CheckRequest refuses a malformed request and logs
 * the start. Work then settles any unfinished add (except when checking) and hands the remembered
 * postings, the channel, the record and the earlier run reports to an UndoRun. Both message
 * methods change their wording in check mode.
 */
#include "engine/UndoCommand.h"

#include "core/LinkError.h"
#include "engine/PostedCompanyFile.h"
#include "engine/PostingRecovery.h"
#include "engine/RunMessages.h"
#include "engine/RunStore.h"
#include "gateway/Gateway.h"
#include "settings/SettingsStore.h"

namespace tarvolaqb {

UndoCommand::UndoCommand(UndoRecord& record, UndoRequest request)
    : record_(record), request_(std::move(request)) {
    // These are set before any step runs, so the record names the batch and mode even when the
    // request is refused; UndoRun::Undo sets the same values again.
    record_.batchNumber = request_.batchNumber;
    record_.check = request_.check;
}

QString UndoCommand::NotDoneWhenBusy() const {
    return request_.check ? QStringLiteral("nothing was checked") : QStringLiteral("nothing was undone");
}

QString UndoCommand::LeftWhenInterrupted() const {
    if (request_.check) return QStringLiteral("Nothing was changed.");
    return QStringLiteral(
        "The postings not yet deleted stay in Reckon; undo the batch again, and the undo first settles what "
        "was on "
        "its way.");
}

void UndoCommand::CheckRequest(const LinkParts& parts) {
    if (!request_.valid)
        throw LinkError(QStringLiteral("Usage: tarvolaqb UNDO <batch number or batch file> [CHECK] [FORCE]"));
    if (parts.log)
        parts.log->append((request_.check ? QStringLiteral("Checking undo of Batch No: ")
                                          : QStringLiteral("Started undo of Batch No: ")) +
                          request_.batchNumber + QStringLiteral(" at: ") +
                          parts.clock().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

void UndoCommand::Work(const LinkParts& parts) {
    parts.RequireDatabase();
    // CheckCompanyFile compares each posting's company file against this value, so it must be
    // stored before the run starts.
    record_.companyFile = parts.settings.Values().CompanyFile;
    // An add an interrupted run left unsettled may belong to this batch: it
    // is settled first, so that the undo knows every posting the batch made.
    if (!request_.check) PostingRecovery(*parts.store, *parts.gateway).ResolveOpenSets();
    UndoRun run(parts.store->Remembered(), parts.gateway->Channel(), record_, parts.settings.Values().InPath,
                parts.clock);
    // run keeps only a pointer to olderRuns, and that is enough because run.Undo finishes before
    // Work returns.
    PostedCompanyFile olderRuns(parts.ReportsFolder());
    run.SetOlderRuns(&olderRuns);
    run.Undo(request_);
}

}  // namespace tarvolaqb

/*
 * Carries out one operation in a fixed order: Run takes the program folder through TakeFolder,
 * runs the start-up check and the work in Work, then Finish stamps the end, writes the report,
 * logs and alerts. The folder-busy path also ends in Finish, so every operation gets a report, log
 * lines and an exit status. All shared state is the FrameSetting given at construction.
 */
#include "engine/OperationFrame.h"

#include <QScopeGuard>

#include "core/LinkError.h"
#include "engine/FolderLock.h"
#include "engine/RunMessages.h"
#include "gateway/RequestChannel.h"
#include "report/ReportPage.h"

namespace tarvolaqb {

namespace {

// The gateway says what was interrupted; the operation what that leaves.
QString Interrupted(const LinkError& error, const Operation& operation) {
    return error.message() + QLatin1Char(' ') + operation.LeftWhenInterrupted();
}

}  // namespace

FrameOutcome OperationFrame::Run(Operation& operation) {
    FrameOutcome outcome;
    const LinkParts before = setting_.parts();
    operation.Record().started = before.clock();
    // A folder already held is neither taken nor let go here, so a link that kept it goes on under
    // its own hold.
    bool tookFolder = !setting_.folder.Held();
    if (tookFolder && !operation.WaitsForFolder()) {
        // An operation that does not wait tries once; failing that it still works beside the other
        // link, with nothing to release.
        tookFolder = setting_.folder.TryTake(setting_.holderName, before.clock());
    } else if (tookFolder && !TakeFolder(operation, before)) {
        // The busy stop is finished with the parts read before start-up, so it is still reported
        // and logged.
        Finish(operation, before, outcome);
        return outcome;
    }
    // A window's operation lets the folder go again; a window-less link
    // keeps it until it has written its log and closes.
    const auto release = qScopeGuard([this, tookFolder] {
        // The guard fires only on leaving Run, after Finish, so the report is written while the
        // folder is still held.
        if (tookFolder && !setting_.keepFolder) setting_.folder.Release();
    });
    Work(operation, outcome);
    // Parts are read again because the start-up sequence may have changed them.
    Finish(operation, setting_.parts(), outcome);
    return outcome;
}

bool OperationFrame::TakeFolder(Operation& operation, const LinkParts& before) {
    const std::optional<FolderHolder> holder =
        TakeFolderWaiting(setting_.folder, setting_.holderName, setting_.waitMinutes, before.clock,
                          [&before, this](const FolderHolder& other) {
                              if (before.log)
                                  before.log->append(RunMessages::WaitingForFolder(
                                      other.Describe(before.clock()), setting_.waitMinutes));
                          });
    // An empty result means the folder was taken; a holder means the wait ran out.
    if (!holder) return true;
    operation.Record().Stop(
        RunStopCause::FolderBusy,
        RunMessages::FolderBusy(holder->Describe(before.clock()), operation.NotDoneWhenBusy()));
    return false;
}

void OperationFrame::Work(Operation& operation, FrameOutcome& outcome) {
    OperationRecord& record = operation.Record();
    try {
        operation.CheckRequest(setting_.parts());
        if (setting_.startUp && operation.StartsUp() && !setting_.startUp())
            throw LinkError(RunMessages::kSettingsIncomplete);
        operation.Work(setting_.parts());
    } catch (const ConnectionNotRestored& error) {
        // These interruptions are caught ahead of the general handler, so the text sent on in
        // outcome.stop carries what the operation leaves.
        const QString text = Interrupted(error, operation);
        record.Stop(RunStopCause::ConnectionLost, text);
        outcome.stop = std::make_exception_ptr(ConnectionNotRestored(text));
    } catch (const ProcessorBusy& error) {
        const QString text = Interrupted(error, operation);
        record.Stop(RunStopCause::Error, text);
        outcome.stop = std::make_exception_ptr(ProcessorBusy(text));
    } catch (const std::exception& error) {
        // A stop the work recorded before it threw keeps its own words.
        const QString text = ErrorText(error);
        if (!record.stopped)
            record.Stop(RunStopCause::Error, text.isEmpty() ? RunMessages::kUnexpectedError : text);
        outcome.stop = std::current_exception();
    }
}

void OperationFrame::Finish(Operation& operation, const LinkParts& parts, FrameOutcome& outcome) {
    OperationRecord& record = operation.Record();
    record.ended = parts.clock();
    if (record.companyFile.isEmpty() && setting_.companyFile) record.companyFile = setting_.companyFile();
    try {
        // A report that cannot be written is only a warning, and reportPath stays empty.
        outcome.reportPath = WriteOperationReport(record, parts.ReportsFolder());
    } catch (const LinkError& error) {
        parts.ui.ShowMessage({MessageKind::Warning, error.message(), error.message()});
    }
    if (parts.log) {
        parts.log->append(record.LogLines());
        parts.log->append(record.Summary());
    }
    outcome.exitStatus = record.ExitStatus();
    if (setting_.alert && operation.Alerts()) setting_.alert(record, outcome.reportPath);
}

}  // namespace tarvolaqb

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tarvolaqb {

// The exit status of an operation that did not start because another link
// held the program folder for longer than it would wait.
constexpr int kFolderBusyExitStatus = 5;

// Why an operation ended before its work was done.
enum class RunStopCause {
    None,
    PreRunCheck,     // a mapping or the link customer is missing: nothing was taken
    OpenMapping,     // the user left a batch to mend its mappings; later batches were not taken
    ConnectionLost,  // the company file could no longer be reached
    Error,           // an error of the link, of the settings or of a batch table
    FolderBusy,      // another link worked in the program folder for longer than the operation would wait
};

// The cause as monitoring tools read it: "", "pre-run check", "open mapping",
// "connection lost", "error", "folder busy".
QString StopCauseText(RunStopCause cause);
RunStopCause StopCauseFromText(const QString& text);

// What every operation (a run, a check, an undo, a reconciliation) records
// the same way: when it started and ended, the company file, and whether and
// why it stopped. Each operation's record adds its own facts and says what
// its outcome means; the log's summary line, the exit status, both reports
// and the alert are all made from the record, never from each other.
struct OperationRecord {
    QDateTime started;
    QDateTime ended;
    QString companyFile;
    bool stopped = false;  // the operation ended early (stopCause says why)
    RunStopCause stopCause = RunStopCause::None;
    QString stopReason;

    virtual ~OperationRecord() = default;

    // Marks the operation stopped early, for that cause and in those words.
    void Stop(RunStopCause cause, const QString& reason);

    // The operation as its summary and its messages name it: "Run",
    // "Check", "Undo of Batch No: 1001", "Reconciliation".
    virtual QString Title() const = 0;
    // The operation as a report or an alert names it: "run", "check",
    // "undo", "undo check", "reconciliation" ("the undo report").
    virtual QString Noun() const = 0;
    // The report's and the log's name after DDMMYYYY_HHMM: "", "_check",
    // "_undo", "_undo_check", "_reconcile".
    virtual QString FileSuffix() const = 0;
    // "completed", "completed with failures", "stopped", ...
    virtual QString OutcomeText() const = 0;
    // For schedulers; every operation: 1 stopped, 5 the folder was busy.
    virtual int ExitStatus() const = 0;
    // The log's lines before the summary (a run writes its own as it goes).
    virtual QStringList LogLines() const { return {}; }
    // The last line of the log; a stop reads "<Title> stopped: <reason>".
    virtual QString Summary() const = 0;
    // The reports: the facts as JSON for monitoring tools, one
    // self-contained HTML page for people.
    virtual QByteArray ReportJson() const = 0;
    virtual QByteArray ReportHtml() const = 0;
    // The alert's text after its summary line: what the administrator must see.
    virtual QStringList AlertLines() const { return LogLines(); }

    // The fields above as every JSON report starts.
    QJsonObject FrameJson() const;

protected:
    OperationRecord() = default;
    OperationRecord(const OperationRecord&) = default;
    OperationRecord& operator=(const OperationRecord&) = default;

    // The exit status of a stop: 5 for a busy folder, otherwise 1.
    int StoppedExitStatus() const;
    // "<Title> stopped: <reason>".
    QString StoppedSummary() const;
};

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/PreflightFinding.h"

namespace tarvolaqb {

struct BatchOutcome;
struct RunRecord;

enum class MessageKind { Information, Warning, Error };

// One user-facing message in both of its forms: the box the interactive face
// shows, and the line the background face appends to the background log.
struct UserMessage {
    MessageKind kind = MessageKind::Information;
    QString text;            // the message box text
    QString backgroundLine;  // the background log line; empty: the box text is logged
};

// Columns of the progress grid, in display order. What a recorded error
// was (a rejection, or a posting already in the company file) reaches the
// grid as a PostingNote, not as a text column.
enum class ProgressColumn {
    TableName = 0,
    Progress = 1,
    RecordsProcessed = 2,
    ErrorCount = 3,
    Complete = 4,
    BatchNo = 5,
    ErrorList = 6,
};
constexpr int kProgressColumnCount = 7;

// A posting of a module that was not simply posted, as the run recorded it.
struct PostingNote {
    QString message;
    QString statusCode;    // the package's status code; empty when it did not answer
    bool rejected = true;  // false: the company file holds it already, nothing to do
};

// The user interface port. The core never opens a box, a dialog or a widget:
// everything the user sees or answers goes through here. The interactive face
// shows boxes and the window; the background face writes the background log
// and answers No.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual bool IsBackground() const = 0;

    // A message in both forms.
    virtual void ShowMessage(const UserMessage& message) = 0;
    // A Yes/No question; the background face logs the line (when given) and answers No.
    virtual bool AskYesNo(const QString& question, const QString& backgroundLine = {}) = 0;

    // A Retry/Cancel question (the package is busy); true for Retry. Faces
    // without their own ask it as Yes/No.
    virtual bool AskRetry(const QString& question, const QString& backgroundLine = {}) {
        return AskYesNo(question, backgroundLine);
    }

    // An input box (caption, prompt, initial text): the text it holds when it
    // closes, whichever button closed it. Faces that cannot ask keep the
    // initial text.
    virtual QString AskText(const QString& caption, const QString& prompt, const QString& initial) {
        (void)caption;
        (void)prompt;
        return initial;
    }

    // The "Please Wait..." dialog; nothing in background mode.
    virtual void ShowWorking(const QString& title) = 0;
    virtual void HideWorking() = 0;

    // The progress grid and the progress bar of the Process page.
    virtual void ClearProgress() = 0;
    virtual void AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) = 0;
    virtual void SetProgressCell(int row, ProgressColumn column, const QVariant& value) = 0;
    virtual void SetProgressBar(int maximum, int position) = 0;

    // The facts of a run as they happen, for faces that show them: a batch
    // taken from the Pending folder, a posting recorded on a module's grid
    // row, a batch finished with its outcome, and the run finished with its
    // record and its report (written already; empty when it could not be).
    virtual void BatchStarted(const QString& /*batchNo*/) {}
    virtual void PostingRecorded(int /*row*/, const PostingNote& /*note*/) {}
    virtual void BatchEnded(const BatchOutcome& /*outcome*/) {}
    virtual void RunFinished(const RunRecord& /*record*/, const QString& /*reportPath*/) {}

    // The pending-file label and whether the Process button may be pressed.
    virtual void ShowPendingCount(const QString& labelText, bool processEnabled) = 0;

    // Lets the event loop turn so the window repaints during a long run.
    virtual void ProcessEvents() = 0;

    // Brings the Configuration Settings page to the front; nothing in
    // background mode.
    virtual void ShowConfigurationPage() {}
    // Asks the program to close once control returns to the event loop.
    virtual void RequestClose() {}
    // The accounting gateway's diagnostics and labels. The request memo takes
    // a request text; onlyWhenDebugPageActive asks the face to show it only
    // while the Debug page is the active page. The no-transformation label
    // shows and hides itself again after 5 seconds (NoTransTimer). The
    // customer warning label is shown when the link customer is missing.
    virtual void ShowRequestXml(const QString& /*xml*/, bool /*onlyWhenDebugPageActive*/) {}
    virtual void ShowResponseXml(const QString& /*xml*/) {}
    virtual void ShowNoTransformationFile() {}
    virtual void SetCustomerWarningVisible(bool /*visible*/) {}

    // Before a batch whose pre-flight check found problems is posted: post it
    // anyway, leave it in Pending, or leave it and open the Mapping page.
    // Faces that cannot ask post it (background runs follow their setting).
    virtual PreflightAnswer AskPreflight(const QString& /*batchNo*/,
                                         const QList<PreflightFinding>& /*findings*/) {
        return PreflightAnswer::PostAnyway;
    }
    // Brings the Mapping page to the front; nothing in background mode.
    virtual void ShowMappingPage() {}

    // Convenience forms of ShowMessage.
    void Inform(const QString& text, const QString& line = {}) {
        ShowMessage({MessageKind::Information, text, line});
    }
    void Warn(const QString& text, const QString& line = {}) {
        ShowMessage({MessageKind::Warning, text, line});
    }
    void Error(const QString& text, const QString& line = {}) {
        ShowMessage({MessageKind::Error, text, line});
    }
};

}  // namespace tarvolaqb

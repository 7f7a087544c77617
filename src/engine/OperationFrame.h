#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

#include "engine/LinkParts.h"
#include "engine/Operation.h"

namespace tarvolaqb {

class FolderLock;

// What the frame needs around an operation, given by the link that composes it.
struct FrameSetting {
    FolderLock& folder;
    QString holderName;                    // how the lock names this operation to another link ("UNDO 1001")
    int waitMinutes = 0;                   // how long to wait for another link's work
    bool keepFolder = false;               // a window-less link keeps the folder until it closes
    std::function<bool()> startUp;         // the start-up sequence; null: started up already
    std::function<LinkParts()> parts;      // what the work gets, read after start-up
    std::function<QString()> companyFile;  // for a record the work did not fill
    // The administrator's alert after a window-less operation; null: none.
    std::function<void(const OperationRecord&, const QString& reportPath)> alert;
};

// What became of an operation beyond its record.
struct FrameOutcome {
    QString reportPath;       // the HTML report, empty when it could not be written
    int exitStatus = 0;       // the record's
    std::exception_ptr stop;  // the error that stopped the work, for a face that shows it
};

// The one way every operation is carried out. Around the operation's work
// it holds the program folder (waiting for another link as long as the
// setting allows; a wait that runs out stops the operation, "folder busy"),
// stamps the start and the end, runs the start-up sequence, turns whatever
// escapes the work into the record's stop (the lost connection as its own
// cause), writes the report pair, adds the operation's log lines and its one
// summary line to the background log, and sends the alert. The exit status
// is the record's.
class OperationFrame {
public:
    explicit OperationFrame(FrameSetting setting) : setting_(std::move(setting)) {}

    FrameOutcome Run(Operation& operation);

private:
    bool TakeFolder(Operation& operation, const LinkParts& before);
    void Work(Operation& operation, FrameOutcome& outcome);
    void Finish(Operation& operation, const LinkParts& parts, FrameOutcome& outcome);

    FrameSetting setting_;
};

}  // namespace tarvolaqb

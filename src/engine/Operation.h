#pragma once

#include <QString>

#include "engine/LinkParts.h"
#include "report/OperationRecord.h"

namespace tarvolaqb {

// One operation of the link (a run, a check, an undo, a reconciliation) as
// the operation frame carries it out: its record, what a busy program folder
// means for it, and its work. The frame does everything around the work.
class Operation {
public:
    virtual ~Operation() = default;

    // The record the frame stamps, stops, reports and sums up.
    virtual OperationRecord& Record() = 0;
    // What did not happen when another link held the folder: "nothing was
    // done and the batches stay in Pending", "nothing was undone", ...
    virtual QString NotDoneWhenBusy() const = 0;
    // What the operation leaves when Reckon stayed busy or the connection
    // could not be restored (the gateway says what was interrupted): "The
    // batch being posted and the ones after it stay in Pending; ...".
    virtual QString LeftWhenInterrupted() const = 0;
    // Whether the link starts up first (a window-less link), whether the
    // operation waits for another link's work or goes on beside it, and
    // whether the alert follows it.
    virtual bool StartsUp() const { return true; }
    virtual bool WaitsForFolder() const { return true; }
    virtual bool Alerts() const { return true; }
    // What the operation was asked is checked before the link starts up (a
    // command line that names no batch); throws to stop.
    virtual void CheckRequest(const LinkParts& parts) { (void)parts; }
    // The work itself, once the link has started up; throws to stop (the
    // frame records the stop). A stop the work decides itself (a pre-run
    // check) goes into the record directly.
    virtual void Work(const LinkParts& parts) = 0;
};

}  // namespace tarvolaqb

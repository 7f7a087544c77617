#pragma once

#include "engine/Operation.h"
#include "engine/UndoRun.h"
#include "report/UndoRecord.h"

namespace tarvolaqb {

// One batch taken back out of the company file (UNDO, the window's Undo a
// batch…), or what would be (CHECK), as an operation.
class UndoCommand : public Operation {
public:
    UndoCommand(UndoRecord& record, UndoRequest request);

    OperationRecord& Record() override { return record_; }
    QString NotDoneWhenBusy() const override;
    QString LeftWhenInterrupted() const override;
    void CheckRequest(const LinkParts& parts) override;
    void Work(const LinkParts& parts) override;

private:
    UndoRecord& record_;
    UndoRequest request_;
};

}  // namespace tarvolaqb

#pragma once

#include "engine/Operation.h"
#include "report/CheckRecord.h"

namespace tarvolaqb {

// The dry run (CHECK) as an operation: every pending batch staged and given
// the pre-flight check; nothing else changes.
class CheckCommand : public Operation {
public:
    explicit CheckCommand(CheckRecord& record) : record_(record) {}

    OperationRecord& Record() override { return record_; }
    QString NotDoneWhenBusy() const override { return QStringLiteral("nothing was checked"); }
    QString LeftWhenInterrupted() const override {
        return QStringLiteral("Nothing was changed; the batches not yet checked were not checked.");
    }
    void Work(const LinkParts& parts) override;

private:
    CheckRecord& record_;
};

}  // namespace tarvolaqb

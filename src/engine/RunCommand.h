#pragma once

#include "engine/Operation.h"
#include "report/RunRecord.h"

namespace tarvolaqb {

// The run over the Pending folder (Process, BACKGROUND) as an operation:
// the run's hooks made from the settings and the gateway, then the batch run.
class RunCommand : public Operation {
public:
    explicit RunCommand(RunRecord& record) : record_(record) {}

    OperationRecord& Record() override { return record_; }
    QString NotDoneWhenBusy() const override {
        return QStringLiteral("nothing was done and the batches stay in Pending");
    }
    QString LeftWhenInterrupted() const override {
        return QStringLiteral(
            "The batch being posted and the ones after it stay in Pending; the next run first checks in "
            "Reckon "
            "what was on its way.");
    }
    void Work(const LinkParts& parts) override;
    // False when a pre-run check stopped the run (or it did not run).
    bool Completed() const { return completed_; }

private:
    RunRecord& record_;
    bool completed_ = false;
};

}  // namespace tarvolaqb

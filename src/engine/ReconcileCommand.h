#pragma once

#include <QStringList>
#include <optional>

#include "engine/Operation.h"
#include "engine/ReconcileRun.h"
#include "report/ReconcileRecord.h"

namespace tarvolaqb {

// The month-end reconciliation as an operation: the range the window chose,
// or the one the command line's words after RECONCILE give.
class ReconcileCommand : public Operation {
public:
    ReconcileCommand(ReconcileRecord& record, ReconcileRange range) : record_(record), range_(range) {}
    ReconcileCommand(ReconcileRecord& record, QStringList arguments)
        : record_(record), arguments_(std::move(arguments)) {}

    OperationRecord& Record() override { return record_; }
    QString NotDoneWhenBusy() const override { return QStringLiteral("nothing was compared"); }
    QString LeftWhenInterrupted() const override {
        return QStringLiteral(
            "Nothing was changed; run the reconciliation again when Reckon can be reached.");
    }
    void CheckRequest(const LinkParts& parts) override;
    void Work(const LinkParts& parts) override;

private:
    ReconcileRecord& record_;
    std::optional<ReconcileRange> range_;
    QStringList arguments_;
};

}  // namespace tarvolaqb

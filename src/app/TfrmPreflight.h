#pragma once

#include <QDialog>
#include <QList>

#include "core/PreflightFinding.h"

class QTableWidget;

namespace tarvolaqb {

// Lists the pre-flight findings of a batch before it is posted and asks what
// to do: "Post anyway", "Skip this batch" or "Open Mapping". Closing the
// dialog any other way skips the batch, so nothing is posted unasked.
class TfrmPreflight : public QDialog {
    Q_OBJECT
public:
    TfrmPreflight(const QString& batchNo, const QList<PreflightFinding>& findings, QWidget* parent = nullptr);

    PreflightAnswer Answer() const { return answer_; }
    QTableWidget* Findings() const { return grid_; }

private:
    void Choose(PreflightAnswer answer);

    QTableWidget* grid_;
    PreflightAnswer answer_ = PreflightAnswer::SkipBatch;
};

}  // namespace tarvolaqb

#pragma once

#include <QDialog>

#include "engine/ReconcileRun.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace tarvolaqb {

// "Reconcile...": the transaction dates to check, from the range the
// RECONCILE command takes when given none. Accepted with a range whose
// start is not after its end.
class TfrmReconcile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReconcile(const ReconcileRange& initial, QWidget* parent = nullptr);

    ReconcileRange Range() const;
    void SetRange(const ReconcileRange& range);

    QDateEdit* FromEdit() const { return edtFrom_; }
    QDateEdit* ToEdit() const { return edtTo_; }
    QPushButton* StartButton() const { return btnStart_; }

private:
    void RangeChanged();

    QDateEdit* edtFrom_;
    QDateEdit* edtTo_;
    QLabel* lblRangeProblem_;
    QPushButton* btnStart_;
};

}  // namespace tarvolaqb

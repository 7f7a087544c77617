#pragma once

#include <QDialog>
#include <functional>

#include "report/SetupCheckRecord.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvolaqb {

// "Check set-up...": the rows of the set-up check as DOCTOR writes them, each
// with its outcome and what to do, the summary above them, and "Open report".
class TfrmSetupCheck : public QDialog {
    Q_OBJECT
public:
    TfrmSetupCheck(const SetupCheckRecord& record, QString reportPath,
                   std::function<void(const QString&)> openFile, QWidget* parent = nullptr);

    QTableWidget* Rows() const { return grdSetupCheck_; }
    QLabel* Summary() const { return lblSummary_; }
    QPushButton* OpenReportButton() const { return btnOpenReport_; }

private:
    QTableWidget* grdSetupCheck_;
    QLabel* lblSummary_;
    QPushButton* btnOpenReport_;
};

}  // namespace tarvolaqb

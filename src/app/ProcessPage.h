#pragma once

#include <QDateTime>
#include <QWidget>

class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QTableView;

namespace tarvolaqb {
class ProgressGridModel;

// The Process page: "Last Run", the pending-file label, the progress bar and
// the progress grid with one row per module of every batch of the run.
class ProcessPage : public QWidget {
    Q_OBJECT
public:
    ProcessPage(ProgressGridModel& progress, QWidget* parent = nullptr);

    void ShowLastRun(const QDateTime& lastRun);
    void SetPendingText(const QString& text);
    void SetProgressBar(int maximum, int position);
    void RepaintGrid();

    QTableView* Grid() const { return DBViewProgress_; }

private:
    QDateTimeEdit* edtLastRun_;
    QLabel* lblCount_;
    QProgressBar* edtProgress_;
    QTableView* DBViewProgress_;
};

}  // namespace tarvolaqb

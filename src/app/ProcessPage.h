#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tarvolaqb {
class ProgressGridModel;

// The Process page: "Last Run", the pending-file label, the progress bar, the
// outcome of the last run and the progress grid with one row per module of
// every batch of the run. Each Error List cell has a pop-up button that shows
// the module's whole list.
class ProcessPage : public QWidget {
    Q_OBJECT
public:
    ProcessPage(ProgressGridModel& progress, QWidget* parent = nullptr);

    void ShowLastRun(const QDateTime& lastRun);
    void SetPendingText(const QString& text);
    void SetProgressBar(int maximum, int position);
    void RepaintGrid();
    // After a run: which batches failed and where their rejected rows went
    // (the Processed folder); the run report's button when there is a report.
    void ShowRunOutcome(const QString& sProcessedFolder);
    void HideRunOutcome();
    // The module's whole error list, one error a line, each with its hint when there is one.
    QString ErrorListText(int row) const;
    void ShowErrorList(int row);

    // What to do about an error (empty: no hint); set once hints exist.
    std::function<QString(const QString& error)> fixHint;
    // The last run's report file (empty: none), and how a file is opened.
    std::function<QString()> runReportPath;
    std::function<void(const QString& sPath)> openFile;

    QTableView* Grid() const { return DBViewProgress_; }
    QLabel* RunOutcome() const { return lblRunOutcome_; }
    QPushButton* RunReportButton() const { return btnRunReport_; }

private:
    void SizeColumns();

    ProgressGridModel& progress_;
    QDateTimeEdit* edtLastRun_;
    QLabel* lblCount_;
    QProgressBar* edtProgress_;
    QLabel* lblRunOutcome_;
    QPushButton* btnRunReport_;
    QTableView* DBViewProgress_;
};

}  // namespace tarvolaqb

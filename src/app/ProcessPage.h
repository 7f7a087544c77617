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
struct RunRecord;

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
    // After a run: how it ended, as its record says, and the button for its
    // report (sReportPath; none when empty). An earlier run (read back after
    // a restart) is introduced with the time it ended.
    void ShowRunOutcome(const RunRecord& record, const QString& sReportPath, bool earlierRun = false);
    void HideRunOutcome();
    // The report of the run shown (empty: none).
    const QString& ReportPath() const { return reportPath_; }
    // The module's whole error list, one error a line, each with what to do
    // when the run knows it.
    QString ErrorListText(int row) const;
    void ShowErrorList(int row);

    // How a file is opened.
    std::function<void(const QString& sPath)> openFile;

    // "Undo a batch..." and "Reconcile...", disabled while a run works, here
    // or in another link (whyNot: their tool tip then).
    void SetBatchActionsEnabled(bool enabled, const QString& whyNot = {});
    // Another link at work in the program folder, in its own line above the
    // outcome (empty: none).
    void ShowFolderBusy(const QString& text);
    QLabel* FolderBusy() const { return lblFolderBusy_; }

    QTableView* Grid() const { return DBViewProgress_; }
    QLabel* RunOutcome() const { return lblRunOutcome_; }
    // A close asked for while the run works is acknowledged at once above the grid.
    void ShowCloseDeferred();
    QPushButton* RunReportButton() const { return btnRunReport_; }
    QPushButton* UndoBatchButton() const { return btnUndoBatch_; }
    QPushButton* ReconcileButton() const { return btnReconcile_; }

private:
    void SizeColumns();

    ProgressGridModel& progress_;
    QDateTimeEdit* edtLastRun_;
    QLabel* lblCount_;
    QProgressBar* edtProgress_;
    QLabel* lblRunOutcome_;
    QLabel* lblFolderBusy_ = nullptr;
    QPushButton* btnRunReport_;
    QTableView* DBViewProgress_;
    QPushButton* btnUndoBatch_;
    QPushButton* btnReconcile_;
    QString reportPath_;
};

}  // namespace tarvolaqb

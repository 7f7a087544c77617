#pragma once

#include <QWidget>

#include "app/ProgressGridModel.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace tarvolaqb {
class Link;

// The main window: the pages, the button panel and the timers. It holds the
// Link and forwards its handlers to it.
class TfrmAccLink : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAccLink(Link& link, QWidget* parent = nullptr);

    ProgressGridModel& Progress() { return progress_; }
    void RepaintProgress();
    void SetProgressBar(int maximum, int position);
    void ShowPendingCount(const QString& labelText, bool processEnabled);

    void FormShow();
    void btnProcessClick();
    void btnCloseClick() { close(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildProcessPage();
    QWidget* BuildButtonPanel();
    void pcMasterChange(int index);

    Link& link_;
    ProgressGridModel progress_;
    QTabWidget* pcMaster_ = nullptr;
    QWidget* tsProcess_ = nullptr;
    QWidget* tsMapping_ = nullptr;
    QWidget* tsSetup_ = nullptr;
    QWidget* tsDebug_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QProgressBar* edtProgress_ = nullptr;
    QTableView* DBViewProgress_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnProcess_ = nullptr;
    QWidget* pnlDBButtons_ = nullptr;
    bool shown_ = false;
    bool closeDeferred_ = false;
};

}  // namespace tarvolaqb

#pragma once

#include <QObject>
#include <QSettings>
#include <memory>

#include "updates/UpdateChecker.h"
#include "updates/UpdateSchedule.h"
#include "updates/ui/DesktopLauncher.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace tarvolaqb {

// What the main window needs of the update check: the one-shot timer
// `tmrUpdate` (1000 ms, off until start-up enables it), the handler of the
// "Check for Updates" button and the "Update Available" dialog.
class WebUpdates : public QObject {
    Q_OBJECT
public:
    WebUpdates(UserInterface& ui, UpdateCheckSetup setup, QWidget* window,
               std::shared_ptr<QSettings> store = OpenUpdateRegistryKey());

    QTimer* tmrUpdate() const { return tmrUpdate_; }
    void tmrUpdateTimer();
    // The manual check fetches the page without blocking the window; a small
    // dialog shows that it is checking (its Cancel ends the check quietly).
    void btnUpdatesClick();
    bool Checking() const { return request_ != nullptr; }
    QProgressDialog* CheckingDialog() const { return checking_; }
    // Shows "Update Available" modally for a link of the update page.
    void ShowUpdateDialog(const QString& link);

    UpdateSchedule& Schedule() { return schedule_; }
    UpdateChecker& Checker() { return checker_; }

private:
    void ManualCheckDone(const FetchedPage& fetched);

    UserInterface& ui_;
    QWidget* window_;
    UpdateSchedule schedule_;
    UpdateChecker checker_;
    DesktopLauncher shell_;
    QTimer* tmrUpdate_;
    UpdatePageRequest* request_ = nullptr;
    QProgressDialog* checking_ = nullptr;
};

}  // namespace tarvolaqb

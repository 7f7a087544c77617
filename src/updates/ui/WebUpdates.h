#pragma once

#include <QObject>
#include <QSettings>
#include <memory>

#include "updates/UpdateChecker.h"
#include "updates/UpdateSchedule.h"
#include "updates/ui/DesktopLauncher.h"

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
    void btnUpdatesClick();
    // Shows "Update Available" modally for a link of the update page.
    void ShowUpdateDialog(const QString& link);

    UpdateSchedule& Schedule() { return schedule_; }
    UpdateChecker& Checker() { return checker_; }

private:
    UserInterface& ui_;
    QWidget* window_;
    UpdateSchedule schedule_;
    UpdateChecker checker_;
    DesktopLauncher shell_;
    QTimer* tmrUpdate_;
};

}  // namespace tarvolaqb

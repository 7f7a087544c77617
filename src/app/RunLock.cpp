#include "app/RunLock.h"

#include <QApplication>
#include <QScopeGuard>

#include "app/TfrmAccLink.h"
#include "engine/Link.h"

namespace tarvolaqb {

bool RunWithWindowLocked(TfrmAccLink& window, Link& link, const std::function<void()>& work) {
    if (window.LockedForRun() || link.RunInProgress()) return false;
    window.LockForRun(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto unlock = qScopeGuard([&window] {
        QApplication::restoreOverrideCursor();
        window.LockForRun(false);
    });
    window.Guarded(work);
    return true;
}

}  // namespace tarvolaqb

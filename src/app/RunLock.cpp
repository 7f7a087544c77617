/*
 * Takes the program-folder lock around a piece of work, and for a run also locks the window.
 * WithProgramFolder tries the lock; when another link holds it, a box names that holder and
 * nothing runs. Otherwise it opens the staging database if asked, runs the work through
 * window.Guarded, and on exit closes the database and lets the folder go. RunWithWindowLocked
 * nests inside that, adding the window lock and the wait cursor.
 */
#include "app/RunLock.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>

#include "app/TfrmAccLink.h"
#include "engine/Link.h"

namespace tarvolaqb {

namespace {

QString WindowOperation(const QString& operation) {
    return QStringLiteral("the window (%1)").arg(operation);
}

}  // namespace

bool WithProgramFolder(TfrmAccLink& window, Link& link, const QString& operation,
                       const std::function<void()>& work, WithDatabase database) {
    FolderLock& folder = link.ProgramFolderLock();
    // When an outer step already holds the folder, closing the database and releasing the folder
    // are left to that step.
    const bool alreadyHeld = folder.Held();
    if (!folder.TryTake(WindowOperation(operation), link.Now())) {
        const std::optional<FolderHolder> holder = FolderLock::OtherHolder(link.ProgramFolder());
        QMessageBox box(
            QMessageBox::Warning, QApplication::applicationName(),
            QStringLiteral("Another TarvolaQB link is working in this program folder: %1. Try "
                           "again when it has finished.")
                .arg(holder ? holder->Describe(link.Now()) : QStringLiteral("a process just ending")),
            QMessageBox::Ok, &window);
        box.setObjectName(QStringLiteral("FolderBusyBox"));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    // The scope guard runs on any exit, including an exception out of Guarded.
    const auto release = qScopeGuard([&link, &folder, alreadyHeld] {
        if (alreadyHeld) return;
        link.CloseDatabase();
        folder.Release();
    });
    bool started = false;
    window.Guarded([&link, &work, database, &started] {
        if (database == WithDatabase::Open && !link.OpenDatabase()) return;
        // started is set before the work runs, so the result says the work began, not that it
        // succeeded; a database that fails to open leaves it false.
        started = true;
        work();
    });
    return started;
}

bool RunWithWindowLocked(TfrmAccLink& window, Link& link, const QString& operation,
                         const std::function<void()>& work) {
    // A run already under way returns false with no box.
    if (window.LockedForRun() || link.RunInProgress()) return false;
    return WithProgramFolder(window, link, operation, [&window, &work] {
        window.LockForRun(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The cursor and window are restored even if the work throws, and this happens before the
        // outer guard closes the database and releases the folder.
        const auto unlock = qScopeGuard([&window] {
            QApplication::restoreOverrideCursor();
            window.LockForRun(false);
        });
        work();
    });
}

}  // namespace tarvolaqb

#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QFileSystemWatcher;
class QTimer;

namespace tarvolaqb {

// Watches the Pending folder so the pending count stays true while the
// window is open: a change of the folder's entries calls `changed` once the
// burst of changes has settled (a batch file is written in several steps).
// Where the watch cannot see changes (some network shares), showing the
// Process page refreshes the count as well.
class PendingFolderWatch : public QObject {
    Q_OBJECT
public:
    explicit PendingFolderWatch(QObject* parent = nullptr);

    // Watches this folder from now on (nothing when it is empty or missing).
    void Watch(const QString& sFolder);
    QString Folder() const { return folder_; }

    std::function<void()> changed;

private:
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    QString folder_;
};

}  // namespace tarvolaqb

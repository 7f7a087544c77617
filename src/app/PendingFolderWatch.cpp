/*
 * Watches one folder at a time and folds a burst of directory-change signals into a single
 * `changed` call. That call fires 150 ms after the last signal.
 */
#include "app/PendingFolderWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace tarvolaqb {

PendingFolderWatch::PendingFolderWatch(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(150);
    // Each signal restarts the single-shot timer, so several quick writes give only one callback.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, [this] {
        if (changed) changed();
    });
}

void PendingFolderWatch::Watch(const QString& sFolder) {
    const QString folder =
        sFolder.trimmed().isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(sFolder));
    // The same folder still in the watch list needs nothing. If it dropped out of the list, it is
    // added again below.
    if (folder == folder_ && (folder.isEmpty() || watcher_->directories().contains(folder))) return;
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    folder_ = folder;
    // A missing folder is remembered but not watched; calling Watch again with the same path adds
    // it once it exists.
    if (!folder_.isEmpty() && QFileInfo(folder_).isDir()) watcher_->addPath(folder_);
}

}  // namespace tarvolaqb

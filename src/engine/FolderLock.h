#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tarvolaqb {

// Who is at work in a program folder: the operation ("BACKGROUND",
// "UNDO 1001", "the window (Process)"), its process, its user and since when.
struct FolderHolder {
    QString operation;
    qint64 pid = 0;
    QString user;
    QDateTime since;

    // "BACKGROUND, process 4711, user bookkeeper, since 02:00" (the date
    // before the time when it is not the day of `now`).
    QString Describe(const QDateTime& now) const;
};

// One writer at a time in a program folder: every run, check, undo,
// reconciliation and SECRETS holds the folder's lock file while it works, and
// the window only while one of its operations works. The lock file is the
// toolkit's (a lock left by a process that no longer runs is taken over);
// beside it a small text names the holder for whoever finds the folder taken.
class FolderLock {
public:
    static QString LockFileName() { return QStringLiteral("tarvolaqb.lock"); }
    static QString HolderFileName() { return QStringLiteral("tarvolaqb.lock.holder"); }

    explicit FolderLock(const QString& programFolder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder for the operation unless another process holds it;
    // true when this lock holds it now (also when it held it already).
    bool TryTake(const QString& operation, const QDateTime& now);
    void Release();
    bool Held() const { return held_; }
    const QString& Folder() const { return folder_; }

    // The other process at work in the folder, if any; a lock left by a
    // process that no longer runs counts as none. Takes nothing.
    static std::optional<FolderHolder> OtherHolder(const QString& programFolder);

private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

// Takes the folder for a window-less operation, waiting for another link's
// work to end for at most `minutes` (0: not at all). `waiting` hears once who
// is waited for. Returns the holder when the wait ran out, nothing once taken.
std::optional<FolderHolder> TakeFolderWaiting(FolderLock& lock, const QString& operation, int minutes,
                                              const std::function<QDateTime()>& clock,
                                              const std::function<void(const FolderHolder&)>& waiting);

}  // namespace tarvolaqb

/*
 * Keeps one link at a time working in the program folder: a QLockFile guards it, and a holder note
 * beside it gives the operation, process id, user and start time, so others can say who holds it.
 * TryTake takes the lock without waiting and then writes the note; Release removes the note before
 * unlocking. OtherHolder only reads, and names a live holder that is another process.
 * TakeFolderWaiting repeats TryTake until a deadline, telling its caller once whom it waits for.
 */
#include "engine/FolderLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include "engine/ProcessAlive.h"

namespace tarvolaqb {

namespace {

QString UserName() {
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty()) user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
    return user.isEmpty() ? QStringLiteral("unknown") : user;
}

QString Path(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// operation, process, user and start, one a line.
void WriteHolder(const QString& path, const FolderHolder& holder) {
    // QSaveFile replaces the note only on commit, so a reader never sees half a note; if it cannot
    // open, there is no note but the lock is still held.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral("%1\n%2\n%3\n%4\n")
                   .arg(holder.operation)
                   .arg(holder.pid)
                   .arg(holder.user, holder.since.toString(Qt::ISODate))
                   .toUtf8());
    file.commit();
}

std::optional<FolderHolder> ReadHolder(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A written note ends in a newline, so split gives five parts with the last empty; fewer than
    // four means there is no complete note.
    if (lines.size() < 4) return std::nullopt;
    FolderHolder holder{lines[0], lines[1].toLongLong(), lines[2],
                        QDateTime::fromString(lines[3], Qt::ISODate)};
    return holder;
}

}  // namespace

// For operation "RUN", pid 4321, user "ops", started today at 09:15, this gives "RUN, process
// 4321, user ops, since 09:15"; a start on another day also shows its date.
QString FolderHolder::Describe(const QDateTime& now) const {
    QStringList parts{operation.isEmpty() ? QStringLiteral("another TarvolaQB link") : operation};
    if (pid > 0) parts.append(QStringLiteral("process %1").arg(pid));
    if (!user.isEmpty()) parts.append(QStringLiteral("user %1").arg(user));
    if (since.isValid())
        parts.append(
            QStringLiteral("since %1")
                .arg(since.toString(since.date() == now.date() ? QStringLiteral("HH:mm")
                                                               : QStringLiteral("dd/MM/yyyy HH:mm"))));
    return parts.join(QStringLiteral(", "));
}

FolderLock::FolderLock(const QString& programFolder) : folder_(programFolder) {}

FolderLock::~FolderLock() {
    Release();
}

bool FolderLock::TryTake(const QString& operation, const QDateTime& now) {
    // Taking again while held keeps the first note, with its operation and start time.
    if (held_) return true;
    lock_ = std::make_unique<QLockFile>(Path(folder_, LockFileName()));
    // Only a holder that no longer runs makes a lock stale, never its age: a
    // long nightly run keeps the folder for as long as it works.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    held_ = true;
    WriteHolder(Path(folder_, HolderFileName()),
                {operation, QCoreApplication::applicationPid(), UserName(), now});
    return true;
}

void FolderLock::Release() {
    if (!held_) return;
    // The note goes before the unlock, so this removal cannot delete the note of the next holder.
    QFile::remove(Path(folder_, HolderFileName()));
    lock_->unlock();
    lock_.reset();
    held_ = false;
}

std::optional<FolderHolder> FolderLock::OtherHolder(const QString& programFolder) {
    const QLockFile probe(Path(programFolder, LockFileName()));
    qint64 pid = 0;
    QString host;
    QString application;
    if (!probe.getLockInfo(&pid, &host, &application)) return std::nullopt;
    if (pid == QCoreApplication::applicationPid() || !ProcessAlive(pid)) return std::nullopt;
    std::optional<FolderHolder> holder = ReadHolder(Path(programFolder, HolderFileName()));
    // The holder's note may not be written yet, or be an older holder's.
    if (!holder || holder->pid != pid) holder = FolderHolder{QString(), pid, QString(), QDateTime()};
    return holder;
}

// Returns nothing once the folder is taken; any value means it was not taken, and it names the
// holder where one was found.
std::optional<FolderHolder> TakeFolderWaiting(FolderLock& lock, const QString& operation, int minutes,
                                              const std::function<QDateTime()>& clock,
                                              const std::function<void(const FolderHolder&)>& waiting) {
    const QDeadlineTimer deadline{std::chrono::minutes(minutes)};
    bool told = false;
    std::optional<FolderHolder> holder;
    while (!lock.TryTake(operation, clock())) {
        // The holder may let go between the two looks: it is named once known.
        if (const auto now = FolderLock::OtherHolder(lock.Folder())) holder = now;
        if (deadline.hasExpired()) return holder ? holder : FolderHolder{};
        if (!told && holder && waiting) {
            waiting(*holder);
            told = true;
        }
        QCoreApplication::processEvents();
        // Sleeps at most 500 ms, and less near the deadline: with 200 ms left it sleeps 200.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(500, deadline.remainingTime())));
    }
    return std::nullopt;
}

}  // namespace tarvolaqb

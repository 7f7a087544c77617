/*
 * Polls the program folder's lock once a second and passes the busy text to `changed` only when it
 * differs from the last text seen. The injected clock gives the time the holder is described
 * against.
 */
#include "app/FolderBusyWatch.h"

#include "engine/FolderLock.h"

namespace tarvolaqb {

FolderBusyWatch::FolderBusyWatch(const QString& programFolder, std::function<QDateTime()> clock,
                                 QObject* parent)
    : QObject(parent), folder_(programFolder), clock_(std::move(clock)) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &FolderBusyWatch::Look);
}

void FolderBusyWatch::Start() {
    // One look before the first tick, so the start-up state is known without waiting a second.
    Look();
    timer_.start();
}

QString FolderBusyWatch::BusyText(const QString& programFolder, const QDateTime& now) {
    const std::optional<FolderHolder> holder = FolderLock::OtherHolder(programFolder);
    if (!holder) return {};
    return QStringLiteral(
               "Another TarvolaQB link is working in this program folder: %1. Process, Undo a "
               "batch\u2026 and Reconcile\u2026 can be used again when it has finished.")
        .arg(holder->Describe(now));
}

void FolderBusyWatch::Look() {
    const QString reason = BusyText(folder_, clock_());
    // An unchanged text, including one that stays empty, calls nothing.
    if (reason == reason_) return;
    reason_ = reason;
    if (changed) changed(reason_);
}

}  // namespace tarvolaqb

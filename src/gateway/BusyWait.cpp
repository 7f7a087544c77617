/*
 * Decides what happens when the package reports it is busy: give up, ask the user, or pause and
 * let the caller try again. WaitOrGiveUp either throws ProcessorBusy or returns, and the caller
 * keeps the total waited seconds across its calls in waitedSeconds. The pause function can be
 * replaced, and an empty one falls back to sleeping the thread.
 */
#include "gateway/BusyWait.h"

#include <QThread>
#include <algorithm>

namespace tarvolaqb {

BusyWait::BusyWait(UserInterface& ui, Pause pause) : ui_(ui) {
    SetPause(std::move(pause));
}

void BusyWait::SetPause(Pause pause) {
    pause_ = pause ? std::move(pause)
                   : [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
}

void BusyWait::WaitOrGiveUp(const ProcessorBusy& busy, int& waitedSeconds) {
    const QString gaveUp =
        QStringLiteral("Reckon could not take the link's request: %1 Nothing more was sent to Reckon.")
            .arg(busy.message());
    // Zero or negative minutes mean no waiting at all.
    if (settings_.minutes <= 0) throw ProcessorBusy(gaveUp);
    // In interactive use the user decides, and waitedSeconds is not touched, so no time limit
    // applies.
    if (!ui_.IsBackground()) {
        const QString question =
            QStringLiteral(
                "Reckon cannot take the request now:\n\n%1\n\nPress Retry once it is free, or "
                "Cancel to stop.")
                .arg(busy.message());
        if (!ui_.AskRetry(question)) throw ProcessorBusy(gaveUp);
        return;
    }
    // The interval is at least one second. With minutes 2 and an interval of 30, four waits bring
    // waitedSeconds to 120, and on the fifth call 120+30 > 120 throws.
    const int interval = std::max(1, settings_.intervalSeconds);
    if (waitedSeconds + interval > settings_.minutes * 60)
        throw ProcessorBusy(QStringLiteral("Reckon stayed busy for %1 minutes: %2 Nothing more was sent to "
                                           "Reckon.")
                                .arg(settings_.minutes)
                                .arg(busy.message()));
    const QString line =
        QStringLiteral("Reckon is busy: %1 Trying again in %2 seconds.").arg(busy.message()).arg(interval);
    ui_.ShowMessage({MessageKind::Information, line, line});
    pause_(interval * 1000);
    waitedSeconds += interval;
}

}  // namespace tarvolaqb

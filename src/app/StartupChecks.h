#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tarvolaqb {

// Why the window cannot open here, in words for the person (or the scheduled
// task's log) that started it; empty when it can. On X11 and Wayland
// systems the window needs a display; the modes that run without one are
// named, and an argument that is no mode (a typing slip such as BACKGRUOND)
// is pointed out.
QString NoDisplayProblem(const QStringList& arguments);

// Asks the window to close, as its Close button does, when the session ends
// (SIGTERM, SIGHUP) or the user interrupts it (SIGINT). The signal only
// writes to a pipe; on the event loop `sessionEnding` is told first, then
// any box that waits for an answer is dismissed and the window closed.
// Called again, it sets the handlers again (a library may have replaced
// them). Nothing on systems without these signals.
void CloseOnTerminationSignals(QWidget& window, const std::function<void()>& sessionEnding = {});

}  // namespace tarvolaqb

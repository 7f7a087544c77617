/*
 * Two start-up guards for the window. NoDisplayProblem explains, before any window is made, that
 * an X11 or Wayland session has no display, and it names the modes that run without one.
 * CloseOnTerminationSignals turns SIGTERM, SIGHUP and SIGINT into an ordinary window close. The
 * handler only writes one byte to a pipe; a QSocketNotifier on the read end then runs the close on
 * the event loop, where Qt calls are allowed.
 */
#include "app/StartupChecks.h"

#include <QApplication>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#endif

namespace tarvolaqb {

QString NoDisplayProblem(const QStringList& arguments) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // An unset platform means the default, so it counts as needing a display. For example,
    // QT_QPA_PLATFORM=offscreen returns an empty text at once.
    const bool needsDisplay =
        platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
    if (!needsDisplay || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    QString text =
        QStringLiteral("The Tarvola - Reckon Accounting Link window needs a display, and there is none.");
    // Only the first argument is quoted as the word that may be a mistyped mode.
    if (!arguments.isEmpty())
        text += QStringLiteral(
                    " \"%1\" is not one of the modes BACKGROUND, CHECK, UNDO, RECONCILE, SECRETS, LOG or "
                    "FULLDEBUG.")
                    .arg(arguments.first());
    return text + QStringLiteral(
                      " Without a display run \"tarvolaqb BACKGROUND\" (one unattended run over the pending "
                      "batches) or \"tarvolaqb CHECK\" (the pre-flight check of the pending batches, nothing "
                      "posted); \"tarvolaqb UNDO\", \"tarvolaqb RECONCILE\" and \"tarvolaqb SECRETS\" need "
                      "none either.");
#else
    (void)arguments;
    return {};
#endif
}

#ifdef Q_OS_UNIX
namespace {

// Index 0 is the read end and index 1 the write end. Both stay -1 until the first call makes the
// pipe, which also marks that the notifier exists.
int signalPipe[2] = {-1, -1};

void WriteSignal(int number) {
    // The interrupted code reads errno after the handler returns.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // Nothing else is safe inside a signal handler.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void CloseOnTerminationSignals(QWidget& window, const std::function<void()>& sessionEnding) {
    // Only the first call makes the pipe and the notifier; later calls only install the handlers
    // again.
    if (signalPipe[0] < 0) {
        // If pipe fails, no handler is installed and the signals keep their default action.
        if (::pipe(signalPipe) != 0) return;
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, sessionEnding] {
            char byte = 0;
            // Each notification drains one byte; the signal number it carries is not used.
            [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
            if (sessionEnding) sessionEnding();
            // A box waiting for an answer is dismissed first, so nothing keeps the window open.
            while (QWidget* modal = QApplication::activeModalWidget()) {
                // The loop stops when the window itself is the modal widget or a box refuses to
                // close; without that check it would spin forever.
                if (modal == &window || !modal->close()) break;
            }
            window.close();
        });
    }
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets a system call that the signal interrupts resume, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(number, &action, nullptr);
}
#else
void CloseOnTerminationSignals(QWidget& /*window*/, const std::function<void()>& /*sessionEnding*/) {}
#endif

}  // namespace tarvolaqb

// tarvolaqb: the Tarvola - Reckon accounting link.
//   tarvolaqb             interactive
//   tarvolaqb LOG         interactive, every request written to xmllog.txt at close
//   tarvolaqb FULLDEBUG   interactive with the Debug page and developer tools
//   tarvolaqb BACKGROUND  one unattended run, a log in Background_Logs, then exit
//   tarvolaqb CHECK       the pre-flight check of every pending batch, nothing posted;
//                         a log in Background_Logs, exit 0 when all is clean, 3 otherwise
//   tarvolaqb RECONCILE [FROM [TO]]
//                         what the link posted in the range against what the company file holds;
//                         a log and a report in Background_Logs, exit 0 when everything matches,
//                         3 when anything differs, 1 when the check could not run

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "app/InteractiveUserInterface.h"
#include "app/TfrmAccLink.h"
#include "core/BackgroundUserInterface.h"
#include "engine/Link.h"

namespace {

using namespace tarvolaqb;

QStringList ArgumentsAfterProgramName(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Background mode creates no window and needs no display.
int RunInBackground(int argc, char** argv, RunMode mode) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvola Reckon Link"));
    Link link(QCoreApplication::applicationDirPath(), mode);
    BackgroundUserInterface ui(*link.BackgroundLog());
    link.SetUserInterface(&ui);
    QTimer::singleShot(300, &application, [&link] {
        link.SilentTimerTimer();
        link.FormClose();
        QCoreApplication::exit(link.ExitCode());
    });
    return application.exec();
}

// Reconcile mode creates no window either; the arguments after the mode word
// are its date range.
int RunReconcile(int argc, char** argv, const QStringList& range) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvola Reckon Link"));
    Link link(QCoreApplication::applicationDirPath(), RunMode::Reconcile);
    BackgroundUserInterface ui(*link.BackgroundLog());
    link.SetUserInterface(&ui);
    QTimer::singleShot(0, &application, [&link, &range] {
        link.SilentReconcile(range);
        link.FormClose();
        QCoreApplication::exit(link.ExitCode());
    });
    return application.exec();
}

int RunInteractive(int argc, char** argv, RunMode mode) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvola Reckon Link"));
    Link link(QApplication::applicationDirPath(), mode);
    TfrmAccLink window(link);
    InteractiveUserInterface ui(window);
    link.SetUserInterface(&ui);
    window.show();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const QStringList arguments = ArgumentsAfterProgramName(argc, argv);
    const RunMode mode = RunModeFromArguments(arguments);
    if (mode == RunMode::Reconcile) return RunReconcile(argc, argv, arguments.mid(1));
    if (mode == RunMode::Background || mode == RunMode::Check) return RunInBackground(argc, argv, mode);
    return RunInteractive(argc, argv, mode);
}

// tarvolaqb: the Tarvola - Reckon accounting link.
//   tarvolaqb             interactive
//   tarvolaqb LOG         interactive, every request written to xmllog.txt at close
//   tarvolaqb FULLDEBUG   interactive with the Debug page and developer tools
//   tarvolaqb BACKGROUND  one unattended run, a log in Background_Logs, then exit
//   tarvolaqb CHECK       the pre-flight check of every pending batch, nothing posted;
//                         a log in Background_Logs, exit 0 when all is clean, 3 otherwise
//   tarvolaqb SECRETS     moves the passwords of aclink.ini into the credential store
//   tarvolaqb DOCTOR [MAIL]
//                         the set-up check, nothing changed; a log and a report in Background_Logs,
//                         exit 0 when everything passed, 3 when anything warned or failed, 1 when
//                         the check could not run
//   tarvolaqb RECONCILE [FROM [TO]]
//                         what the link posted in the range against what the company file holds;
//                         a log and a report in Background_Logs, exit 0 when everything matches,
//                         3 when anything differs, 1 when the check could not run
//   tarvolaqb UNDO <batch number> [CHECK]
//                         takes one posted batch back out of the company file (CHECK: only
//                         says what it would do); a log and a report in Background_Logs; exit 0
//                         when everything was undone, 3 when anything was left, 1 otherwise

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/InteractiveUserInterface.h"
#include "app/SecretsCommand.h"
#include "app/StartupChecks.h"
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

// The operation as the folder's lock names it to whoever finds the folder
// taken: the command line, its mode word in capitals ("UNDO 1001").
QString OperationName(QStringList arguments) {
    if (!arguments.isEmpty()) arguments[0] = arguments[0].toUpper();
    return arguments.join(QLatin1Char(' '));
}

// Background, undo and reconcile create no window and need no display: one
// piece of work, then exit with its status. The unattended run starts after
// the short pause its timer always had. The operation takes the program
// folder before anything else; the link lets it go at close.
int RunWithoutWindow(int argc, char** argv, RunMode mode, int delayMs,
                     const std::function<void(Link&)>& work) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvola Reckon Link"));
    Link link(QCoreApplication::applicationDirPath(), mode);
    link.UseCredentialStore();
    BackgroundUserInterface ui(*link.BackgroundLog());
    link.SetUserInterface(&ui);
    link.SetOperationName(OperationName(ArgumentsAfterProgramName(argc, argv)));
    QTimer::singleShot(delayMs, &application, [&link, &work] {
        work(link);
        link.FormClose();
        QCoreApplication::exit(link.ExitCode());
    });
    return application.exec();
}

int RunInteractive(int argc, char** argv, RunMode mode) {
    // Without a display the toolkit would abort; say why and what runs without one.
    if (const QString problem = NoDisplayProblem(ArgumentsAfterProgramName(argc, argv)); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvola Reckon Link"));
    Link link(QApplication::applicationDirPath(), mode);
    link.UseCredentialStore();
    TfrmAccLink window(link);
    InteractiveUserInterface ui(window);
    link.SetUserInterface(&ui);
    CloseOnTerminationSignals(window, [&window] { window.EndSession(); });
    window.show();
    // Again after the start-up sequence: the staging database's library sets
    // signal handlers of its own when it opens.
    CloseOnTerminationSignals(window);
    // Closed by a signal while start-up waited for an answer.
    if (!window.isVisible()) return 0;
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const QStringList arguments = ArgumentsAfterProgramName(argc, argv);
    if (IsSecretsCommand(arguments)) return RunSecretsCommand(argc, argv);
    const RunMode mode = RunModeFromArguments(arguments);
    if (mode == RunMode::Undo || mode == RunMode::UndoCheck) {
        const UndoRequest request = UndoRequestFromArguments(arguments);
        return RunWithoutWindow(argc, argv, mode, 0, [&request](Link& link) { link.SilentUndo(request); });
    }
    if (mode == RunMode::Doctor) {
        const bool mail = arguments.value(1).compare(QLatin1String("MAIL"), Qt::CaseInsensitive) == 0;
        return RunWithoutWindow(argc, argv, mode, 0, [mail](Link& link) {
            // An administrator at a console sees the outcome at once.
            std::printf("%s\n", link.CheckSetUp(mail).Summary().toLocal8Bit().constData());
        });
    }
    if (mode == RunMode::Reconcile) {
        const QStringList range = arguments.mid(1);
        return RunWithoutWindow(argc, argv, mode, 0, [&range](Link& link) { link.SilentReconcile(range); });
    }
    if (mode == RunMode::Background || mode == RunMode::Check)
        return RunWithoutWindow(argc, argv, mode, 300, [](Link& link) { link.SilentTimerTimer(); });
    return RunInteractive(argc, argv, mode);
}

/*
 * Runs the SECRETS mode without a window. It first takes the program folder, waiting for another
 * holder up to the configured number of minutes. It then gathers new values from hidden prompts on
 * a terminal or from piped lines, and hands them to MoveSecretsToStore. The move's lines go to
 * stdout when it is done and to stderr otherwise. The exit status is kFolderBusyExitStatus when
 * the folder stays taken, 1 for bad piped input or a failed move, and 0 otherwise.
 */
#include "app/SecretsCommand.h"

#include <QCoreApplication>
#include <cstdio>

#include "app/ConsoleInput.h"
#include "engine/FolderLock.h"
#include "engine/RunMessages.h"
#include "report/RunRecord.h"
#include "settings/ProgramOptions.h"
#include "settings/SecretsMove.h"

namespace tarvolaqb {

namespace {

void Print(FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

// Only the first argument decides, and case is ignored, so "secrets" selects the mode too; an
// empty list never does.
bool IsSecretsCommand(const QStringList& arguments) {
    return !arguments.isEmpty() &&
           arguments.first().compare(QLatin1String("SECRETS"), Qt::CaseInsensitive) == 0;
}

int RunSecretsCommand(int argc, char** argv) {
    // The application object comes first, because applicationDirPath, which names the program
    // folder, reads it.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvola Reckon Link"));
    const QString folder = QCoreApplication::applicationDirPath();
    // aclink.ini is rewritten: no other link may be at work in the folder.
    FolderLock lock(folder);
    const int minutes = ProgramOptions::Load(folder).WaitForOtherRunMinutes;
    // A holder comes back only when the folder is still taken by another link once the wait ends;
    // the callback reports each wait on stderr.
    if (const std::optional<FolderHolder> holder = TakeFolderWaiting(
            lock, QStringLiteral("SECRETS"), minutes, &QDateTime::currentDateTime,
            [minutes](const FolderHolder& other) {
                Print(stderr,
                      RunMessages::WaitingForFolder(other.Describe(QDateTime::currentDateTime()), minutes));
            })) {
        Print(stderr, RunMessages::FolderBusy(holder->Describe(QDateTime::currentDateTime()),
                                              QStringLiteral("nothing was moved")));
        return kFolderBusyExitStatus;
    }

    QMap<Secret, QString> given;
    switch (StandardInputKind()) {
        case InputKind::Terminal:
            for (Secret secret : kAllSecrets) {
                const std::string prompt =
                    NamesOf(secret).name.toStdString() + " (Enter keeps the value in aclink.ini): ";
                const QString value = QString::fromStdString(ReadHiddenLine(prompt));
                // An empty line leaves that secret out of given, so the move keeps the value
                // aclink.ini already has.
                if (!value.isEmpty()) given.insert(secret, value);
            }
            break;
        case InputKind::Stream: {
            const SecretsInput input = ParseSecretsInput(QByteArray::fromStdString(ReadAllStandardInput()));
            // A parse problem returns before the move, so nothing in the folder changes.
            if (!input.problem.isEmpty()) {
                Print(stderr, input.problem + QStringLiteral(". Nothing was changed."));
                return 1;
            }
            given = input.values;
            break;
        }
        case InputKind::None:
            // With no standard input, given stays empty and the move works only from the values in
            // aclink.ini.
            break;
    }

    const SecretStore store(folder);
    const SecretsMoveOutcome outcome = MoveSecretsToStore(folder, store, given);
    for (const QString& line : outcome.lines) Print(outcome.done ? stdout : stderr, line);
    return outcome.done ? 0 : 1;
}

}  // namespace tarvolaqb

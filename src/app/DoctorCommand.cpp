/*
 * Runs the windowless set-up check and turns its record into files and an exit status. It
 * recognises the DOCTOR argument, tries to take the program folder's lock, and runs the set-up
 * checks through a background face that only collects text. The outcome is a log and report under
 * Background_Logs, plus the record's summary printed to stdout. The record collects the start
 * time, end time and any stop reason. The lock is tried before the checks and released last; when
 * another link holds it, that holder goes to the checks in the request.
 */
#include "app/DoctorCommand.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "core/BackgroundUserInterface.h"
#include "core/LinkError.h"
#include "core/LogFile.h"
#include "engine/FolderLock.h"
#include "engine/setup/SetupChecks.h"

namespace tarvolaqb {

// Only the first argument decides, compared without case, so "doctor" matches as well.
bool IsDoctorCommand(const QStringList& arguments) {
    return !arguments.isEmpty() &&
           arguments.first().compare(QLatin1String("DOCTOR"), Qt::CaseInsensitive) == 0;
}

int RunDoctorCommand(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvola Reckon Link"));
    // mid(1) drops the program path, so at(0) is the command word and at(1) the optional MAIL.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool mail =
        arguments.size() > 1 && arguments.at(1).compare(QLatin1String("MAIL"), Qt::CaseInsensitive) == 0;
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');

    SetupCheckRecord record;
    record.started = QDateTime::currentDateTime();
    FolderLock lock(folder);
    SetupCheckRequest request{folder, std::nullopt, mail};
    // A refused lock does not stop the check: the request carries the other holder for the checks
    // to use.
    if (!lock.TryTake(mail ? QStringLiteral("DOCTOR MAIL") : QStringLiteral("DOCTOR"), record.started))
        request.otherHolder = FolderLock::OtherHolder(folder);
    QStringList said;  // what the checks' face would show; the rows tell it
    BackgroundUserInterface ui(said);
    try {
        RunSetupChecks(request, ui, record);
    } catch (const std::exception& error) {
        record.stopped = true;
        record.stopReason = ErrorText(error);
        // An exception with no text still leaves a readable stop reason in the record.
        if (record.stopReason.isEmpty()) record.stopReason = QStringLiteral("an unexpected error");
    }
    record.ended = QDateTime::currentDateTime();

    const QString logs = folder + QStringLiteral("Background_Logs/");
    // The stem is the start time as ddMMyyyy_HHmm plus "_doctor"; the report and the .log share
    // it.
    const QString stem =
        logs + record.started.toString(QStringLiteral("ddMMyyyy_HHmm")) + QStringLiteral("_doctor");
    QStringList log{QStringLiteral("Started set-up check at: ") +
                    record.started.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))};
    log.append(record.LogLines());
    // The status comes from the record; only a failure to write the log or report below replaces
    // it with 1.
    int status = record.ExitStatus();
    try {
        if (!QDir().mkpath(logs))
            throw LinkError(
                QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(logs)));
        const QString report = WriteSetupCheckReport(record, stem);
        log.append(QStringLiteral("Report: ") + QDir::toNativeSeparators(report));
        const QString logPath = stem + QStringLiteral(".log");
        // Two checks started in the same minute share a stem, so the second appends to the first
        // log instead of replacing it.
        WriteLogFile(logPath, log, QFile::exists(logPath) ? LogWriteMode::Append : LogWriteMode::Replace);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", ErrorText(error).toLocal8Bit().constData());
        status = 1;
    }
    std::fprintf(stdout, "%s\n", record.Summary().toLocal8Bit().constData());
    // Released only after the summary is printed, on every path that reaches here.
    lock.Release();
    return status;
}

}  // namespace tarvolaqb

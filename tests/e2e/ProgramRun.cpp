/*
 * Launches the built program as a child process inside a test link folder and gathers what it
 * leaves behind. RunProgram copies the binary into the folder once, clears Background_Logs so that
 * only this run's files remain, strips display variables so no window can open, and layers the
 * caller's variables over the system environment. It then waits up to three minutes, reads the
 * last .log by name into lines and keeps the last .json's path without its extension as the report
 * stem, which ReportJson later opens. WriteIniGroup and FindTool are small helpers for preparing a
 * folder and locating external tools.
 */
#include "ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>

namespace tarvolaqb::e2e {

namespace {

// The file is read as Latin-1, so every byte becomes one character whatever the encoding. CRLF is
// turned into LF and one trailing newline is dropped, so "a\r\nb\r\n" gives ["a","b"] with no
// empty last entry. A file that cannot be opened gives an empty list.
QStringList ReadLogLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

}  // namespace

// An empty reportStem or a missing file gives an empty object, and so does unparsable JSON,
// because a null QJsonDocument yields an empty object.
QJsonObject ProgramRun::ReportJson() const {
    QFile file(reportStem + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

ProgramRun RunProgram(const LinkFolder& folder, const QProcessEnvironment& extra) {
    return RunProgram(folder, {QStringLiteral("BACKGROUND")}, extra);
}

ProgramRun RunProgram(const LinkFolder& folder, const QStringList& arguments,
                      const QProcessEnvironment& extra) {
    const QString program = folder.Folder() + QStringLiteral("tarvolaqb");
    // The copy happens only when the file is absent, so later runs in the same folder reuse the
    // first copy.
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), program))
        throw std::runtime_error("cannot copy the program");
    const QString logs = folder.Folder() + QStringLiteral("Background_Logs/");
    // Emptying the log folder first means the .log and .json files found after the run can only
    // come from this run.
    QDir(logs).removeRecursively();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // A key present in both environments takes the value from extra.
    for (const QString& key : extra.keys()) environment.insert(key, extra.value(key));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.Folder());
    // Standard input is the null device, so any read by the program ends at once instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // 180000 ms is three minutes; on timeout this throws instead of returning a partial result.
    if (!process.waitForFinished(180000)) throw std::runtime_error("the program did not end by itself");

    ProgramRun run;
    run.milliseconds = timer.elapsed();
    // A crash or kill reports -1 in place of an exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QStringList logFiles = QDir(logs).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
    if (!logFiles.isEmpty()) run.log = ReadLogLines(logs + logFiles.last());
    const QStringList reports = QDir(logs).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // chopped(5) removes ".json", so the stem plus ".html" or ".json" names either half of the
    // report pair.
    if (!reports.isEmpty()) run.reportStem = logs + reports.last().chopped(5);
    return run;
}

// Appended as a person adds a group by hand: plain lines, CRLF, nothing quoted.
void WriteIniGroup(const LinkFolder& folder, const QString& group,
                   const QList<QPair<QString, QString>>& values) {
    QFile ini(folder.Folder() + QStringLiteral("aclink.ini"));
    if (!ini.open(QIODevice::Append)) throw std::runtime_error("cannot write aclink.ini");
    // The leading CRLF puts the group header on its own line even when the file does not end with
    // a newline.
    QString text = QStringLiteral("\r\n[%1]\r\n").arg(group);
    for (const auto& [key, value] : values) text += QStringLiteral("%1=%2\r\n").arg(key, value);
    ini.write(text.toUtf8());
}

QString FindTool(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        // An absolute candidate is only checked for existence; any other name is searched on PATH.
        // The first hit in list order wins.
        if (candidate.startsWith(QLatin1Char('/'))) {
            if (QFile::exists(candidate)) return candidate;
            continue;
        }
        const QString found = QStandardPaths::findExecutable(candidate);
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace tarvolaqb::e2e

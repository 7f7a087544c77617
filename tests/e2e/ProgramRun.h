#pragma once

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "LinkFolder.h"

namespace tarvolaqb::e2e {

// One run of the real program, `tarvolaqb BACKGROUND`, copied into the
// folder as an installed program is, with no display and no input.
struct ProgramRun {
    int exitCode = -1;
    qint64 milliseconds = 0;
    QStringList log;     // the background log's lines
    QString reportStem;  // Background_Logs/DDMMYYYY_HHMM, empty without a report

    QJsonObject ReportJson() const;
    QString Joined() const { return log.join(QLatin1Char('\n')); }
};

ProgramRun RunProgram(const LinkFolder& folder, const QProcessEnvironment& extra = {});
// The same with other arguments (`tarvolaqb UNDO 1001`, ...).
ProgramRun RunProgram(const LinkFolder& folder, const QStringList& arguments,
                      const QProcessEnvironment& extra = {});

// Adds a group of values to the folder's aclink.ini.
void WriteIniGroup(const LinkFolder& folder, const QString& group,
                   const QList<QPair<QString, QString>>& values);

// A program on the PATH or at a fixed place; empty when it is not there.
QString FindTool(const QStringList& candidates);

}  // namespace tarvolaqb::e2e

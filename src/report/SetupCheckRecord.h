#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvolaqb {

// How one check of the set-up came out.
enum class SetupOutcome { Passed, Warning, Failed, NotApplicable };

// "passed", "warning", "failed", "not applicable here".
QString SetupOutcomeText(SetupOutcome outcome);
// "passed", "warning", "failed", "notApplicable": the JSON's words.
QString SetupOutcomeKey(SetupOutcome outcome);

// One row of the set-up check: what was checked, how it came out, what was
// found and what an administrator does about it (empty when nothing).
struct SetupCheckRow {
    QString check;
    SetupOutcome outcome = SetupOutcome::Passed;
    QString found;
    QString whatToDo;
};

// The administrator's set-up check (DOCTOR, "Check set-up..."): every row,
// and whether the check itself could not run. The log, the report, the
// window's dialog and the exit status all read this record.
struct SetupCheckRecord {
    QDateTime started;
    QDateTime ended;
    QString programFolder;
    QList<SetupCheckRow> rows;
    bool stopped = false;  // the check itself could not run
    QString stopReason;

    void Add(const QString& check, SetupOutcome outcome, const QString& found, const QString& whatToDo = {}) {
        rows.append({check, outcome, found, whatToDo});
    }
    int Count(SetupOutcome outcome) const;
    // 0 every row passed or does not apply here, 3 a row warned or failed,
    // 1 the check could not run.
    int ExitStatus() const;
    // "Set-up check: 14 passed, 1 warning, 2 failed, 3 not applicable here".
    QString Summary() const;
    // The log: a line per row with its what-to-do, then the summary.
    QStringList LogLines() const;
};

// Writes stem + ".html" and stem + ".json" (a suffix when the name is taken);
// returns the HTML file's path. Throws LinkError naming a file that cannot be written.
QString WriteSetupCheckReport(const SetupCheckRecord& record, const QString& stem);
QByteArray SetupCheckReportJson(const SetupCheckRecord& record);
QByteArray SetupCheckReportHtml(const SetupCheckRecord& record);

}  // namespace tarvolaqb

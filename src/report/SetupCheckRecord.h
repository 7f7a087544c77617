#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "report/OperationRecord.h"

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
struct SetupCheckRecord : OperationRecord {
    QString programFolder;
    QList<SetupCheckRow> rows;

    void Add(const QString& check, SetupOutcome outcome, const QString& found, const QString& whatToDo = {}) {
        rows.append({check, outcome, found, whatToDo});
    }
    int Count(SetupOutcome outcome) const;

    QString Title() const override { return QStringLiteral("Set-up check"); }
    QString Noun() const override { return QStringLiteral("set-up check"); }
    QString FileSuffix() const override { return QStringLiteral("_doctor"); }
    // "completed", "completed with warnings", "completed with failures", "stopped".
    QString OutcomeText() const override;
    // 0 every row passed or does not apply here, 3 a row warned or failed,
    // 1 the check could not run.
    int ExitStatus() const override;
    // "Set-up check: 14 passed, 1 warning, 2 failed, 3 not applicable here".
    QString Summary() const override;
    // A line per row with its what-to-do.
    QStringList LogLines() const override;
    QByteArray ReportJson() const override;
    QByteArray ReportHtml() const override;
};

}  // namespace tarvolaqb

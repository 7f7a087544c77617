/*
 * Derives every view of a set-up check from its rows: the outcome word, the exit status, the
 * summary line, the log lines and the JSON and HTML reports. Each view that needs numbers counts
 * rows by outcome through Count. The outcome word, exit status and summary let a stopped check win
 * over what the rows say, while LogLines and the reports list the rows in the order they were
 * added.
 */
#include "report/SetupCheckRecord.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/ReportPage.h"

namespace tarvolaqb {

// All four outcomes are handled, so the empty return is reached only by a value outside the enum.
QString SetupOutcomeText(SetupOutcome outcome) {
    switch (outcome) {
        case SetupOutcome::Passed:
            return QStringLiteral("passed");
        case SetupOutcome::Warning:
            return QStringLiteral("warning");
        case SetupOutcome::Failed:
            return QStringLiteral("failed");
        case SetupOutcome::NotApplicable:
            return QStringLiteral("not applicable here");
    }
    return {};
}

// The JSON key avoids the spaces in the display text for NotApplicable and otherwise shares its
// word.
QString SetupOutcomeKey(SetupOutcome outcome) {
    return outcome == SetupOutcome::NotApplicable ? QStringLiteral("notApplicable")
                                                  : SetupOutcomeText(outcome);
}

int SetupCheckRecord::Count(SetupOutcome outcome) const {
    int count = 0;
    for (const SetupCheckRow& row : rows) count += row.outcome == outcome ? 1 : 0;
    return count;
}

// Failures outrank warnings, so a check with 2 failures and 5 warnings reads "completed with
// failures".
QString SetupCheckRecord::OutcomeText() const {
    if (stopped) return QStringLiteral("stopped");
    if (Count(SetupOutcome::Failed) > 0) return QStringLiteral("completed with failures");
    return Count(SetupOutcome::Warning) > 0 ? QStringLiteral("completed with warnings")
                                            : QStringLiteral("completed");
}

// Not-applicable rows count as passing: 10 passed and 3 not applicable give 0, while a single
// warning gives 3.
int SetupCheckRecord::ExitStatus() const {
    if (stopped) return StoppedExitStatus();
    return Count(SetupOutcome::Warning) + Count(SetupOutcome::Failed) > 0 ? 3 : 0;
}

// Only the warning word is pluralised: 1 warning reads "1 warning" and 2 read "2 warnings", while
// "failed" stays the same for any count.
QString SetupCheckRecord::Summary() const {
    if (stopped) return StoppedSummary();
    const int warnings = Count(SetupOutcome::Warning);
    return QStringLiteral("Set-up check: %1 passed, %2 %3, %4 failed, %5 not applicable here")
        .arg(Count(SetupOutcome::Passed))
        .arg(warnings)
        .arg(warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"))
        .arg(Count(SetupOutcome::Failed))
        .arg(Count(SetupOutcome::NotApplicable));
}

// Each row gives "check: outcome: found", followed by an indented what-to-do line only when
// whatToDo is not empty.
QStringList SetupCheckRecord::LogLines() const {
    QStringList lines;
    for (const SetupCheckRow& row : rows) {
        lines.append(QStringLiteral("%1: %2: %3").arg(row.check, SetupOutcomeText(row.outcome), row.found));
        if (!row.whatToDo.isEmpty()) lines.append(QStringLiteral("  What to do: ") + row.whatToDo);
    }
    return lines;
}

QByteArray SetupCheckRecord::ReportJson() const {
    const SetupCheckRecord& record = *this;
    QJsonArray rows;
    // Rows keep the order they were added in, each with its outcome under the JSON key rather than
    // the display text.
    for (const SetupCheckRow& row : record.rows)
        rows.append(QJsonObject{{QStringLiteral("check"), row.check},
                                {QStringLiteral("outcome"), SetupOutcomeKey(row.outcome)},
                                {QStringLiteral("found"), row.found},
                                {QStringLiteral("whatToDo"), row.whatToDo}});
    QJsonObject report = FrameJson();
    report.insert(QStringLiteral("operation"), Noun());
    report.insert(QStringLiteral("setupCheck"), true);
    report.insert(QStringLiteral("programFolder"), QDir::toNativeSeparators(record.programFolder));
    report.insert(QStringLiteral("rows"), rows);
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray SetupCheckRecord::ReportHtml() const {
    const SetupCheckRecord& record = *this;
    const QString title = QStringLiteral("Tarvola - Reckon set-up check");
    // An exit status of 0 is tested first; any other status shows as stopped when the check
    // stopped and as failed otherwise, so warnings alone also get the failed class.
    const QString outcomeClass = record.ExitStatus() == 0 ? QStringLiteral("succeeded")
                                 : record.stopped         ? QStringLiteral("stopped")
                                                          : QStringLiteral("failed");
    QString html =
        PageHead(record, title, outcomeClass,
                 {{QStringLiteral("Program folder"), QDir::toNativeSeparators(record.programFolder)}});
    html += QStringLiteral("<table><tr><th>Check</th><th>Outcome</th><th>Found</th><th>What to do</th></tr>");
    for (const SetupCheckRow& row : record.rows) {
        // Warning and failed outcomes get a cell with the flag class, and their text still goes
        // through E.
        const bool flagged = row.outcome == SetupOutcome::Warning || row.outcome == SetupOutcome::Failed;
        html += QStringLiteral("<tr>") + Cell(row.check) +
                (flagged ? QStringLiteral("<td class=\"flag\">") + E(SetupOutcomeText(row.outcome)) +
                               QStringLiteral("</td>")
                         : Cell(SetupOutcomeText(row.outcome))) +
                Cell(row.found) + Cell(row.whatToDo) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html.toUtf8();
}

}  // namespace tarvolaqb

#include "report/SetupCheckRecord.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/ReportPage.h"

namespace tarvolaqb {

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

QString SetupOutcomeKey(SetupOutcome outcome) {
    return outcome == SetupOutcome::NotApplicable ? QStringLiteral("notApplicable")
                                                  : SetupOutcomeText(outcome);
}

int SetupCheckRecord::Count(SetupOutcome outcome) const {
    int count = 0;
    for (const SetupCheckRow& row : rows) count += row.outcome == outcome ? 1 : 0;
    return count;
}

int SetupCheckRecord::ExitStatus() const {
    if (stopped) return 1;
    return Count(SetupOutcome::Warning) + Count(SetupOutcome::Failed) > 0 ? 3 : 0;
}

QString SetupCheckRecord::Summary() const {
    if (stopped) return QStringLiteral("Set-up check could not run: ") + stopReason;
    const int warnings = Count(SetupOutcome::Warning);
    return QStringLiteral("Set-up check: %1 passed, %2 %3, %4 failed, %5 not applicable here")
        .arg(Count(SetupOutcome::Passed))
        .arg(warnings)
        .arg(warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"))
        .arg(Count(SetupOutcome::Failed))
        .arg(Count(SetupOutcome::NotApplicable));
}

QStringList SetupCheckRecord::LogLines() const {
    QStringList lines;
    for (const SetupCheckRow& row : rows) {
        lines.append(QStringLiteral("%1: %2: %3").arg(row.check, SetupOutcomeText(row.outcome), row.found));
        if (!row.whatToDo.isEmpty()) lines.append(QStringLiteral("  What to do: ") + row.whatToDo);
    }
    lines.append(Summary());
    return lines;
}

QByteArray SetupCheckReportJson(const SetupCheckRecord& record) {
    QJsonArray rows;
    for (const SetupCheckRow& row : record.rows)
        rows.append(QJsonObject{{QStringLiteral("check"), row.check},
                                {QStringLiteral("outcome"), SetupOutcomeKey(row.outcome)},
                                {QStringLiteral("found"), row.found},
                                {QStringLiteral("whatToDo"), row.whatToDo}});
    const QJsonObject report{
        {QStringLiteral("setupCheck"), true},
        {QStringLiteral("started"), record.started.toString(Qt::ISODate)},
        {QStringLiteral("ended"), record.ended.toString(Qt::ISODate)},
        {QStringLiteral("programFolder"), QDir::toNativeSeparators(record.programFolder)},
        {QStringLiteral("summary"), record.Summary()},
        {QStringLiteral("exitStatus"), record.ExitStatus()},
        {QStringLiteral("stopReason"), record.stopReason},
        {QStringLiteral("rows"), rows}};
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray SetupCheckReportHtml(const SetupCheckRecord& record) {
    const QString title = QStringLiteral("Tarvola - Reckon set-up check");
    const QString outcomeClass = record.ExitStatus() == 0   ? QStringLiteral("succeeded")
                                 : record.ExitStatus() == 1 ? QStringLiteral("stopped")
                                                            : QStringLiteral("failed");
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>") +
        E(title) + QStringLiteral("</title><style>") + QLatin1String(kReportStyle) +
        QStringLiteral("</style></head><body><h1>") + E(title) + QStringLiteral("</h1><p class=\"outcome ") +
        outcomeClass + QStringLiteral("\">") + E(record.Summary()) + QStringLiteral("</p>");
    html += QStringLiteral("<dl><dt>Started</dt><dd>") +
            E(record.started.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) +
            QStringLiteral("</dd><dt>Program folder</dt><dd>") +
            E(QDir::toNativeSeparators(record.programFolder)) +
            QStringLiteral("</dd><dt>Exit status</dt><dd>") + QString::number(record.ExitStatus()) +
            QStringLiteral("</dd></dl>");
    html += QStringLiteral("<table><tr><th>Check</th><th>Outcome</th><th>Found</th><th>What to do</th></tr>");
    for (const SetupCheckRow& row : record.rows) {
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

QString WriteSetupCheckReport(const SetupCheckRecord& record, const QString& stem) {
    return WriteReportFiles(stem, SetupCheckReportJson(record), SetupCheckReportHtml(record));
}

}  // namespace tarvolaqb

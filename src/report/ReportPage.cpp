/*
 * Holds the pieces shared by every report page and the write of a report's two files. E, Cell,
 * List and PageHead escape all the text they take from a record; only the style sheet and the
 * outcome class go in as they are. WriteOperationReport makes the folder and builds a stem from
 * the record's end time and file suffix. WriteReportFiles then moves to the first stem whose files
 * do not yet exist and writes the JSON file, then the HTML file. Every failure throws LinkError.
 */
#include "report/ReportPage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cmath>

#include "core/LinkError.h"

namespace tarvolaqb {

// Screen and print in one sheet; rows are never split across pages.
const char* const kReportStyle = R"(
body{font-family:"DejaVu Sans",Arial,sans-serif;font-size:10pt;color:#111;margin:1.5em;max-width:60em}
h1{font-size:15pt;margin:0 0 .3em}h2{font-size:12pt;margin:1.4em 0 .4em;border-bottom:1px solid #999}
table{border-collapse:collapse;width:100%;margin:.3em 0 .8em}
th,td{border:1px solid #bbb;padding:.25em .45em;text-align:left;vertical-align:top}
th{background:#eee}td.n{text-align:right;white-space:nowrap}
.outcome{font-weight:bold;padding:.3em .6em;display:inline-block;border:2px solid}
.succeeded{color:#14532d;border-color:#14532d}.failed,.stopped{color:#991b1b;border-color:#991b1b}
.pending,.with-failures{color:#92400e;border-color:#92400e}
.flag{color:#991b1b;font-weight:bold}.hint{background:#fffbe6}
dl{display:grid;grid-template-columns:max-content auto;gap:.2em 1em;margin:.5em 0}dt{font-weight:bold}dd{margin:0}
@media print{body{margin:0;max-width:none;font-size:9pt}tr,li{page-break-inside:avoid}h2{page-break-after:avoid}
.outcome{border-width:1px}}
)";

QString E(const QString& text) {
    return text.toHtmlEscaped();
}

// A number cell carries class "n", which the style sheet right-aligns and keeps from wrapping.
QString Cell(const QString& text, bool number) {
    return (number ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + E(text) +
           QStringLiteral("</td>");
}

QString List(const QStringList& items) {
    // An empty list yields no markup at all, not an empty ul, so callers can append the result
    // without checking first.
    if (items.isEmpty()) return {};
    QString html = QStringLiteral("<ul>");
    for (const QString& item : items) html += QStringLiteral("<li>") + E(item) + QStringLiteral("</li>");
    return html + QStringLiteral("</ul>");
}

void WriteReportFile(const QString& path, const QByteArray& bytes, const QString& noun) {
    QSaveFile file(path);
    // The three steps are short-circuited, so a failed open skips the write and a short write
    // skips the commit. QSaveFile writes to a temporary file and only commit puts it in place, so
    // a failure leaves any existing file at the path untouched.
    if (!(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()))
        throw LinkError(
            QStringLiteral("The %1 report %2 could not be written: %3").arg(noun, path, file.errorString()));
}

double JsonMoney(double amount) {
    // Example: -0.004 gives -0.4, which rounds to -0.0, and that compares equal to 0, so plain 0.0
    // is returned. 12.5 stays 12.5.
    const double cents = std::round(amount * 100.0) / 100.0;
    return cents == 0 ? 0.0 : cents;  // never -0
}

QString PageHead(const OperationRecord& record, const QString& title, const QString& outcomeClass,
                 const QList<QPair<QString, QString>>& facts) {
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>") +
        E(title) + QStringLiteral("</title><style>") + QLatin1String(kReportStyle) +
        QStringLiteral("</style></head><body><h1>") + E(title) + QStringLiteral("</h1><p class=\"outcome ") +
        outcomeClass + QStringLiteral("\">") + E(record.Summary()) + QStringLiteral("</p><dl>");
    // Appends one escaped name and value pair to the definition list; it captures html by
    // reference.
    const auto fact = [&html](const QString& name, const QString& value) {
        html += QStringLiteral("<dt>") + E(name) + QStringLiteral("</dt><dd>") + E(value) +
                QStringLiteral("</dd>");
    };
    // The day-first format is fixed and does not follow the machine's locale.
    fact(QStringLiteral("Started"), record.started.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    fact(QStringLiteral("Ended"), record.ended.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    fact(QStringLiteral("Company file"), record.companyFile);
    // The caller's facts go between the company file and the exit status, in the order given.
    for (const auto& [name, value] : facts) fact(name, value);
    fact(QStringLiteral("Exit status"), QString::number(record.ExitStatus()));
    return html + QStringLiteral("</dl>");
}

// A report is never replaced: a stem already taken (two operations in one
// minute) gets a suffix.
QString WriteReportFiles(const QString& stem, const QByteArray& json, const QByteArray& html,
                         const QString& noun) {
    // A stem counts as taken if either its .json or its .html exists. Example: with stem.html
    // present, stem_2 is tried next, then stem_3, and so on.
    QString free = stem;
    for (int suffix = 2;
         QFile::exists(free + QStringLiteral(".json")) || QFile::exists(free + QStringLiteral(".html"));
         ++suffix)
        free = stem + QStringLiteral("_%1").arg(suffix);
    // The JSON file is written first. If the HTML write then throws, the JSON file stays on disk.
    WriteReportFile(free + QStringLiteral(".json"), json, noun);
    const QString htmlPath = free + QStringLiteral(".html");
    WriteReportFile(htmlPath, html, noun);
    return htmlPath;
}

QString ReportStem(const OperationRecord& record, const QString& folder) {
    // The stem is the day, month and year, then the hour and minute, with no seconds. Two
    // operations ending in the same minute therefore share a stem, and WriteReportFiles adds a
    // suffix to the second.
    return QDir(folder).filePath(record.ended.toString(QStringLiteral("ddMMyyyy_HHmm")) +
                                 record.FileSuffix());
}

QString WriteOperationReport(const OperationRecord& record, const QString& folder) {
    // mkpath also succeeds when the folder already exists. The error shows the folder with native
    // separators.
    if (!QDir().mkpath(folder))
        throw LinkError(QStringLiteral("The %1 report could not be written: cannot create the folder %2")
                            .arg(record.Noun(), QDir::toNativeSeparators(folder)));
    return WriteReportFiles(ReportStem(record, folder), record.ReportJson(), record.ReportHtml(),
                            record.Noun());
}

}  // namespace tarvolaqb

#include <QSaveFile>

#include "core/LinkError.h"
#include "report/ReconcileReport.h"

namespace tarvolaqb {

namespace {

// One sheet for screen and print; a row is never split across pages.
const char* const kSheet = R"(
body{font-family:"DejaVu Sans",Arial,sans-serif;font-size:10pt;color:#111;margin:1.5em;max-width:64em}
h1{font-size:15pt;margin:0 0 .3em}h2{font-size:12pt;margin:1.4em 0 .4em;border-bottom:1px solid #999}
table{border-collapse:collapse;width:100%;margin:.3em 0 .8em}
th,td{border:1px solid #bbb;padding:.25em .45em;text-align:left;vertical-align:top}
th{background:#eee}td.n{text-align:right;white-space:nowrap}td.flag{color:#991b1b;font-weight:bold}
.verdict{font-weight:bold;padding:.3em .6em;display:inline-block;border:2px solid}
.matches{color:#14532d;border-color:#14532d}.differs,.stopped{color:#991b1b;border-color:#991b1b}
.todo{background:#fffbe6}p.note{color:#444}
@media print{body{margin:0;max-width:none;font-size:9pt}tr{page-break-inside:avoid}h2{page-break-after:avoid}}
)";

QString E(const QString& text) {
    return text.toHtmlEscaped();
}

QString Td(const QString& text, bool number = false) {
    return (number ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + E(text) +
           QStringLiteral("</td>");
}

QString Money(double amount, bool differs = false) {
    return (differs ? QStringLiteral("<td class=\"n flag\">") : QStringLiteral("<td class=\"n\">")) +
           E(FormatMoney(amount)) + QStringLiteral("</td>");
}

bool Differ(double a, double b) {
    return FormatMoney(a) != FormatMoney(b);
}

QString Verdict(const ReconcileRecord& record) {
    if (record.stopped)
        return QStringLiteral("<p class=\"verdict stopped\">The check could not run: %1</p>")
            .arg(E(record.stopReason));
    if (record.Differences() > 0)
        return QStringLiteral("<p class=\"verdict differs\">%1 postings differ from what the link posted</p>")
            .arg(record.Differences());
    if (record.Count(ReconcileStatus::CouldNotCheck) > 0)
        return QStringLiteral("<p class=\"verdict differs\">%1 postings could not be checked</p>")
            .arg(record.Count(ReconcileStatus::CouldNotCheck));
    return QStringLiteral("<p class=\"verdict matches\">The company file holds what the link posted</p>");
}

QString GroupsTable(const ReconcileRecord& record) {
    QString html = QStringLiteral(
        "<table><tr><th>Module</th><th>Month</th><th>Postings</th><th>Matching</th><th>Undone</th>"
        "<th>Differences</th><th>Debit posted</th><th>Debit in Reckon</th><th>Credit posted</th>"
        "<th>Credit in Reckon</th><th>Payables posted</th><th>Payables in Reckon</th><th>GST in "
        "Reckon</th></tr>");
    for (const ReconcileGroup& group : record.Groups()) {
        html += QStringLiteral("<tr>") + Td(group.caption) + Td(group.month) +
                Td(QString::number(group.postings), true) + Td(QString::number(group.matching), true) +
                Td(QString::number(group.undone), true) + Td(QString::number(group.differences), true) +
                Money(group.posted.debit) +
                Money(group.now.debit, Differ(group.posted.debit, group.now.debit)) +
                Money(group.posted.credit) +
                Money(group.now.credit, Differ(group.posted.credit, group.now.credit));
        html += group.payables ? Money(group.payablesPosted) +
                                     Money(group.payablesNow, Differ(group.payablesPosted, group.payablesNow))
                               : Td(QString()) + Td(QString());
        html += (group.gstKnown ? Money(group.gstNow) : Td(QStringLiteral("not answered"))) +
                QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString PostingsTable(const ReconcileRecord& record) {
    QString html = QStringLiteral(
        "<table><tr><th>Module</th><th>Key</th><th>Batch</th><th>Date</th><th>TxnID</th><th>What Reckon "
        "holds</th>"
        "<th>What changed</th><th>What to do</th></tr>");
    bool any = false;
    for (const ReconciledPosting& posting : record.postings) {
        if (posting.status == ReconcileStatus::Matches) continue;
        any = true;
        html +=
            QStringLiteral("<tr>") + Td(posting.caption) + Td(posting.key) + Td(posting.batchNumber) +
            Td(posting.txnDate) + Td(posting.txnId) +
            (posting.IsDifference()
                 ? QStringLiteral("<td class=\"flag\">") + E(posting.StatusText()) + QStringLiteral("</td>")
                 : Td(posting.StatusText())) +
            Td(posting.changes.join(QStringLiteral("; "))) +
            (posting.WhatToDo().isEmpty()
                 ? Td(QString())
                 : QStringLiteral("<td class=\"todo\">") + E(posting.WhatToDo()) + QStringLiteral("</td>")) +
            QStringLiteral("</tr>");
    }
    return any ? html + QStringLiteral("</table>") : QStringLiteral("<p>None: every posting matches.</p>");
}

}  // namespace

QByteArray ReconcileReportHtml(const ReconcileRecord& record) {
    QString html = QStringLiteral(
                       "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>Reconciliation %1 to %2</title><style>%3</style></head><body>")
                       .arg(record.from.toString(Qt::ISODate), record.to.toString(Qt::ISODate),
                            QString::fromLatin1(kSheet));
    html +=
        QStringLiteral("<h1>Does the company file still hold what the link posted?</h1>") + Verdict(record);
    html += QStringLiteral(
                "<dl><dt>Transaction dates</dt><dd>%1 to %2</dd><dt>Company file</dt><dd>%3</dd>"
                "<dt>Checked</dt><dd>%4</dd><dt>Queries sent</dt><dd>%5</dd></dl>")
                .arg(record.from.toString(Qt::ISODate), record.to.toString(Qt::ISODate),
                     E(record.companyFile), record.ended.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                .arg(record.queries);
    html += QStringLiteral(
        "<p class=\"note\">Each posting the link remembers is read back from the company file by its "
        "transaction id and compared with what the link sent. Debits and credits are each transaction's own "
        "double entry; payables add a bill and take off a supplier credit; GST is what the lines now carry "
        "to the tax accounts. Postings the link itself undid are listed as undone.</p>");
    if (record.linesRefused)
        html += QStringLiteral(
            "<p class=\"note\">This edition of Reckon does not answer transaction lines: "
            "transactions were compared by their totals and versions only.</p>");
    html += QStringLiteral("<h2>Per module and month</h2>") + GroupsTable(record);
    html += QStringLiteral("<h2>Postings that do not match</h2>") + PostingsTable(record);
    if (record.BeforeMemory() > 0 || !record.beforeMemoryMissing.isEmpty() ||
        record.beforeMemoryUnchecked > 0) {
        html += QStringLiteral(
                    "<h2>Posted before the link remembered amounts</h2><p>%1 found in the range "
                    "(checked for presence and edits only); %2 could not be checked.</p>")
                    .arg(record.BeforeMemory())
                    .arg(record.beforeMemoryUnchecked);
        if (!record.beforeMemoryMissing.isEmpty()) {
            html += QStringLiteral("<p>No longer in the company file (their date is not known):</p><ul>");
            for (const QString& item : record.beforeMemoryMissing)
                html += QStringLiteral("<li>") + E(item) + QStringLiteral("</li>");
            html += QStringLiteral("</ul>");
        }
    }
    return (html + QStringLiteral("</body></html>\n")).toUtf8();
}

namespace {

void SaveReplacing(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()))
        throw LinkError(QStringLiteral("The reconciliation report %1 could not be written: %2")
                            .arg(path, file.errorString()));
}

}  // namespace

QString WriteReconcileReport(const ReconcileRecord& record, const QString& stem) {
    SaveReplacing(stem + QStringLiteral(".json"), ReconcileReportJson(record));
    const QString html = stem + QStringLiteral(".html");
    SaveReplacing(html, ReconcileReportHtml(record));
    return html;
}

}  // namespace tarvolaqb

/*
 * Renders a reconciliation record as one HTML page. PageHead opens the page with the record's
 * frame. After it come the verdict, an explanation, an optional lines-refused note, the
 * module-by-month table and the table of postings that do not match. Sections for undone,
 * left-aside and before-memory postings follow, and the body and html tags close the page. Values
 * from the record reach the markup through E or Cell, and the finished text is returned as UTF-8
 * bytes.
 */
#include "report/ReconcileReport.h"
#include "report/ReportPage.h"

namespace tarvolaqb {

namespace {

// Every amount cell carries class n, and differs adds flag so a changed total stands out.
QString Money(double amount, bool differs = false) {
    return (differs ? QStringLiteral("<td class=\"n flag\">") : QStringLiteral("<td class=\"n\">")) +
           E(FormatMoney(amount)) + QStringLiteral("</td>");
}

// Two amounts differ only if they print differently, so floating-point residue below the shown
// precision raises no flag.
bool Differ(double a, double b) {
    return FormatMoney(a) != FormatMoney(b);
}

// Any nonzero exit status, including 1 for unchecked postings and 3 for differences, styles the
// page as failed.
QString OutcomeClass(const ReconcileRecord& record) {
    if (record.stopped) return QStringLiteral("stopped");
    return record.ExitStatus() == 0 ? QStringLiteral("succeeded") : QStringLiteral("failed");
}

// Tests in the same order as OutcomeText: a stop first, then differences, then unchecked postings.
// Only the first case that applies is shown.
QString Verdict(const ReconcileRecord& record) {
    if (record.stopped) return QStringLiteral("<p>The check could not run: %1</p>").arg(E(record.stopReason));
    // One posting reads "1 posting differs from what the link posted", and four read "4 postings
    // differ from what the link posted".
    if (const int differences = record.Differences(); differences > 0)
        return QStringLiteral("<p class=\"flag\">%1 from what the link posted</p>")
            .arg(differences == 1 ? QStringLiteral("1 posting differs")
                                  : QStringLiteral("%1 postings differ").arg(differences));
    if (const int unchecked = record.Count(ReconcileStatus::CouldNotCheck); unchecked > 0)
        return QStringLiteral("<p class=\"flag\">%1 not be checked</p>")
            .arg(unchecked == 1 ? QStringLiteral("1 posting could")
                                : QStringLiteral("%1 postings could").arg(unchecked));
    return QStringLiteral("<p>The company file holds what the link posted</p>");
}

QString GroupsTable(const ReconcileRecord& record) {
    QString html = QStringLiteral(
        "<table><tr><th>Module</th><th>Month</th><th>Postings</th><th>Matching</th><th>Undone</th>"
        "<th>Differences</th><th>Debit posted</th><th>Debit in Reckon</th><th>Credit posted</th>"
        "<th>Credit in Reckon</th><th>Payables in Reckon</th><th>GST in "
        "Reckon</th></tr>");
    // One row per group, in the module-then-month order Groups returns. The debit and credit in
    // Reckon cells are flagged when they print differently from what was posted.
    for (const ReconcileGroup& group : record.Groups()) {
        html += QStringLiteral("<tr>") + Cell(group.caption) + Cell(group.month) +
                Cell(QString::number(group.postings), true) + Cell(QString::number(group.matching), true) +
                Cell(QString::number(group.undone), true) + Cell(QString::number(group.differences), true) +
                Money(group.posted.debit) +
                Money(group.now.debit, Differ(group.posted.debit, group.now.debit)) +
                Money(group.posted.credit) +
                Money(group.now.credit, Differ(group.posted.credit, group.now.credit));
        // Groups made only of journals get an empty payables cell rather than an amount. Groups
        // whose GST lines were not all answered show "not answered".
        html += group.payables ? Money(group.payablesNow) : Cell(QString());
        html += (group.gstKnown ? Money(group.gstNow) : Cell(QStringLiteral("not answered"))) +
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
        // Matches and Undone are skipped. CouldNotCheck postings still appear, but only the
        // difference statuses get the flagged status cell.
        if (posting.status == ReconcileStatus::Matches || posting.status == ReconcileStatus::Undone) continue;
        any = true;
        html +=
            QStringLiteral("<tr>") + Cell(posting.caption) + Cell(posting.key) + Cell(posting.batchNumber) +
            Cell(posting.txnDate) + Cell(posting.txnId) +
            (posting.IsDifference()
                 ? QStringLiteral("<td class=\"flag\">") + E(posting.StatusText()) + QStringLiteral("</td>")
                 : Cell(posting.StatusText())) +
            Cell(posting.changes.join(QStringLiteral("; "))) +
            (posting.WhatToDo().isEmpty()
                 ? Cell(QString())
                 : QStringLiteral("<td class=\"hint\">") + E(posting.WhatToDo()) + QStringLiteral("</td>")) +
            QStringLiteral("</tr>");
    }
    // When no row was added, the whole table, including its header row, is replaced by a sentence.
    return any ? html + QStringLiteral("</table>") : QStringLiteral("<p>None: every posting matches.</p>");
}

// The postings the link itself took out again and the company file no
// longer holds: as meant, listed apart from the differences.
QString UndoneSection(const ReconcileRecord& record) {
    // Only Undone is listed here; UndoneStillHeld stays in the postings table as a difference.
    QStringList undone;
    for (const ReconciledPosting& posting : record.postings)
        if (posting.status == ReconcileStatus::Undone)
            undone.append(
                QStringLiteral("%1 %2 (batch %3, %4, %5)")
                    .arg(posting.caption, posting.key, posting.batchNumber, posting.txnDate, posting.txnId));
    // An empty string when nothing was undone, so no heading appears.
    if (undone.isEmpty()) return {};
    return QStringLiteral("<h2>Undone by the link</h2>") + List(undone);
}

QString LeftAside(const ReconcileRecord& record) {
    QStringList aside;
    if (record.otherCompanyFile > 0)
        aside.append(QStringLiteral("%1 posted to another company file").arg(record.otherCompanyFile));
    if (record.companyNotRecorded > 0)
        aside.append(QStringLiteral("%1 with the company file not recorded (RECONCILE ... FORCE takes them "
                                    "as this company file's)")
                         .arg(record.companyNotRecorded));
    // Returns nothing when neither count is positive, so the page has no empty heading.
    if (aside.isEmpty()) return {};
    return QStringLiteral("<h2>Left aside</h2>") + List(aside);
}

}  // namespace

QByteArray ReconcileReportHtml(const ReconcileRecord& record) {
    // The title and the Transaction dates row both print from and to in ISO form.
    const QString title = QStringLiteral("Tarvola - Reckon reconciliation %1 to %2")
                              .arg(record.from.toString(Qt::ISODate), record.to.toString(Qt::ISODate));
    QString html = PageHead(
        record, title, OutcomeClass(record),
        {{QStringLiteral("Transaction dates"),
          record.from.toString(Qt::ISODate) + QStringLiteral(" to ") + record.to.toString(Qt::ISODate)},
         {QStringLiteral("Queries sent"), QString::number(record.queries)}});
    html +=
        QStringLiteral("<h2>Does the company file still hold what the link posted?</h2>") + Verdict(record);
    html += QStringLiteral(
        "<p>Each posting the link remembers is read back from the company file by its "
        "transaction id and compared with what the link sent. Debits and credits are each transaction's own "
        "lines as the link sent them; payables (what is owed now, GST included) add a bill and take off a "
        "supplier credit; GST is what the lines now carry "
        "to the tax accounts. Postings the link itself undid are listed as undone.</p>");
    // Flagged because, without the transactions' lines, the debit, credit and GST columns below
    // could not be compared.
    if (record.linesRefused)
        html += QStringLiteral("<p class=\"flag\">") + E(LinesRefusedNote()) + QStringLiteral("</p>");
    html += QStringLiteral("<h2>Per module and month</h2>") + GroupsTable(record);
    html += QStringLiteral("<h2>Postings that do not match</h2>") + PostingsTable(record);
    html += UndoneSection(record) + LeftAside(record);
    // The section appears if any before-memory posting was found, is missing or went unchecked.
    // Its paragraph then prints both counts, even when one of them is zero.
    if (record.BeforeMemory() > 0 || !record.beforeMemoryMissing.isEmpty() ||
        record.beforeMemoryUnchecked > 0) {
        html += QStringLiteral(
                    "<h2>Posted before the link remembered amounts</h2><p>%1 found in the range "
                    "(checked for presence and edits only); %2 could not be checked.</p>")
                    .arg(record.BeforeMemory())
                    .arg(record.beforeMemoryUnchecked);
        if (!record.beforeMemoryMissing.isEmpty()) {
            html += QStringLiteral("<p>No longer in the company file (their date is not known):</p>") +
                    List(record.beforeMemoryMissing);
        }
    }
    // The page is converted to UTF-8 only here, after every part has been joined.
    return (html + QStringLiteral("</body></html>\n")).toUtf8();
}

// Delegates to the free function, so code holding only an OperationRecord reaches this page
// through the virtual call.
QByteArray ReconcileRecord::ReportHtml() const {
    return ReconcileReportHtml(*this);
}

}  // namespace tarvolaqb

/*
 * Builds the run report's HTML page from a RunRecord. RunReportHtml opens with PageHead, taking
 * the outcome class from RunClass and the cutover and folders as facts. Next come the run's
 * problems, findings and batch files not taken, then the control-totals note once if there are
 * batches. After that comes one BatchSection per batch, in record order. Each section shows the
 * batch's status, problems and result file, then a module counts table, a control totals table,
 * the modules whose totals differ with advice, and the rejected rows. All record text is escaped,
 * and the page is returned as UTF-8.
 */
#include <array>

#include "core/ModuleCatalogue.h"
#include "report/DifferenceText.h"
#include "report/OutcomeLines.h"
#include "report/ReportPage.h"
#include "report/RunReport.h"

namespace tarvolaqb {

namespace {

// These names select style sheet rules: "pending" draws amber, "failed" draws red. An unlisted
// value gives an empty class.
QString StatusClass(const BatchOutcome& batch) {
    switch (batch.status) {
        case BatchStatus::Succeeded:
            return QStringLiteral("succeeded");
        case BatchStatus::Failed:
            return QStringLiteral("failed");
        case BatchStatus::LeftInPending:
            return QStringLiteral("pending");
    }
    return {};
}

// A stopped run wins. Otherwise a run whose totals differ, even with every batch succeeded, gets
// the same amber "with-failures" style as a failed one.
QString RunClass(const RunRecord& record) {
    if (record.stopped) return QStringLiteral("stopped");
    return record.AllSucceeded() && !record.ControlTotalsDiffer() ? QStringLiteral("succeeded")
                                                                  : QStringLiteral("with-failures");
}

// One row per module in the batch's module order. The columns follow the ModuleOutcome counters,
// with no totals row.
QString ModulesTable(const BatchOutcome& batch) {
    QString html = QStringLiteral(
        "<table><tr><th>Module</th><th>Postings posted</th><th>Suppliers modified</th><th>Postings already "
        "in "
        "the company file</th><th>Postings rejected</th><th>Postings before the cutover</th><th>Rows "
        "rejected</th></tr>");
    for (const ModuleOutcome& module : batch.modules) {
        html +=
            QStringLiteral("<tr>") + Cell(module.caption) + Cell(QString::number(module.posted), true) +
            Cell(QString::number(module.modified), true) + Cell(QString::number(module.alreadyThere), true) +
            Cell(QString::number(module.rejected), true) + Cell(QString::number(module.beforeCutover), true) +
            Cell(QString::number(module.rowsRejected), true);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString Money(double amount) {
    return Cell(FormatMoney(amount), true);
}

// One figure of a module: the ERP's rows, what explains them, and what does not.
QString TotalsRow(const QString& caption, const QString& figure, const std::array<double, 4>& sides,
                  double unexplained) {
    // The gap is compared as formatted text, so anything that formats as zero is not flagged.
    // Example: 0.004 formats as "0.00" and shows as an ordinary zero cell, while 12.5 formats as
    // "12.50" and gets the flag class.
    const QString gap = FormatMoney(unexplained);
    const bool differs = gap != FormatMoney(0);
    QString html = QStringLiteral("<tr>") + Cell(caption) + Cell(figure);
    // The four sides come in the header's order: ERP rows, accepted, already held, rejected.
    for (double side : sides) html += Money(side);
    return html +
           (differs ? QStringLiteral("<td class=\"n flag\">") + E(gap) + QStringLiteral("</td>") : Money(0)) +
           QStringLiteral("</tr>");
}

// Per module the ERP's rows against what the link sent and Reckon accepted,
// what Reckon already held and what it rejected. Bills and supplier credits
// read as payables; journals by side; GST apart wherever a module carries it.
QString ControlTotalsTable(const BatchOutcome& batch) {
    QString rows;
    for (const ModuleOutcome& module : batch.modules) {
        // Vendor modules get no control totals rows.
        const PostingKind kind = ModulePostingKind(module.table);
        if (kind == PostingKind::Vendor) continue;
        const LedgerTotals gap = module.LedgerUnexplained();
        // Appends one row for a single LedgerTotals field, taking that field from the four ledger
        // sides and from the module's gap.
        const auto ledger = [&](const QString& figure, double LedgerTotals::*field) {
            rows += TotalsRow(module.caption, figure,
                              {module.erpLedger.*field, module.acceptedLedger.*field,
                               module.alreadyLedger.*field, module.rejectedLedger.*field},
                              gap.*field);
        };
        // Bills and supplier credits read only as ledger figures, in three rows, with no debit or
        // credit rows.
        if (kind == PostingKind::BillOrVendorCredit) {
            ledger(QStringLiteral("Expenses, net of GST (a supplier credit takes off)"),
                   &LedgerTotals::expenses);
            ledger(QStringLiteral("GST"), &LedgerTotals::gst);
            ledger(QStringLiteral("Payables, GST included (a bill adds, a supplier credit takes off)"),
                   &LedgerTotals::payables);
            continue;
        }
        // Other modules get debit and credit rows from their Amounts. Taxed modules get a GST row
        // as well.
        const Amounts unexplained = module.Unexplained();
        rows += TotalsRow(
            module.caption, QStringLiteral("Debits"),
            {module.erp.debit, module.reckon.debit, module.already.debit, module.rejectedTotals.debit},
            unexplained.debit);
        rows += TotalsRow(
            module.caption, QStringLiteral("Credits"),
            {module.erp.credit, module.reckon.credit, module.already.credit, module.rejectedTotals.credit},
            unexplained.credit);
        if (IsTaxedModule(module.table)) ledger(QStringLiteral("GST (included above)"), &LedgerTotals::gst);
    }
    // When there are no modules, or every module is Vendor, neither the heading nor the table
    // appears.
    if (rows.isEmpty()) return {};
    return QStringLiteral(
               "<h3>Control totals</h3><table><tr><th>Module</th><th>Figure</th><th>ERP rows</th><th>Sent "
               "and "
               "accepted by Reckon</th><th>Already in the company file</th><th>Rejected</th><th>Not "
               "explained</th></tr>") +
           rows + QStringLiteral("</table>");
}

QString RejectedTable(const BatchOutcome& batch) {
    if (batch.rejectedRows.isEmpty()) return {};
    QString html = QStringLiteral(
        "<table><tr><th>Module</th><th>Key</th><th>Row</th><th>Message from Reckon</th><th>What to "
        "do</th></tr>");
    for (const RejectedEntry& row : batch.rejectedRows)
        html += QStringLiteral("<tr>") + Cell(row.caption) + Cell(row.key) +
                Cell(QString::number(row.sysUniqueId, 'f', 0), true) + Cell(row.message) +
                QStringLiteral("<td class=\"hint\">") + E(row.hint) + QStringLiteral("</td></tr>");
    return html + QStringLiteral("</table>");
}

// Said once above the batches: what every batch's control totals compare.
const char* const kControlTotalsNote =
    "<p>Each batch's control totals set the ERP's rows dated on or after the cutover against what the link "
    "sent and Reckon accepted in this run, what Reckon already held and what it rejected; they should add "
    "up, and what does not is shown as not explained. Bills and supplier credits read as payables: a bill "
    "adds, a supplier credit takes off. GST is as posted to the tax accounts: GST on purchases adds, GST "
    "collected on sales takes off; Reckon works out a bill's GST from its tax code, and a supplier credit "
    "sent while \"Reckon 2015 R2 and later\" is clear on Configuration Settings carries none. These figures "
    "describe this run; "
    "<code>tarvolaqb RECONCILE</code> asks the company file what it holds now.</p>";

// Each module whose totals do not balance: by how much, which postings, what to do.
QString DifferencesList(const BatchOutcome& batch, bool postCreditTax) {
    QStringList items;
    // One item per module that ControlTotalsDiffer reports, built from the module's unexplained
    // amounts and the advice for it. The run's postCreditTax setting is passed on to that advice.
    for (const ModuleOutcome& module : batch.modules)
        if (module.ControlTotalsDiffer())
            items.append(module.caption + QStringLiteral(": not explained ") + DifferenceAmounts(module) +
                         QStringLiteral(". What to do: ") + DifferenceAdvice(module, postCreditTax));
    if (items.isEmpty()) return {};
    QString html = QStringLiteral("<p class=\"flag\">Control totals differ</p><ul class=\"hint\">");
    for (const QString& item : items) html += QStringLiteral("<li>") + E(item) + QStringLiteral("</li>");
    return html + QStringLiteral("</ul>");
}

QString BatchSection(const BatchOutcome& batch, bool postCreditTax) {
    // The batch number and file name are escaped; the status class comes from StatusClass's fixed
    // strings.
    QString html = QStringLiteral("<h2>Batch No: ") + E(batch.batchNumber) + QStringLiteral(" (") +
                   E(batch.fileName) + QStringLiteral(") <span class=\"outcome ") + StatusClass(batch) +
                   QStringLiteral("\">") + E(batch.StatusText()) + QStringLiteral("</span></h2>");
    html += List(batch.problems);
    if (!batch.resultFile.isEmpty())
        html += QStringLiteral("<p>Result file: ") + E(batch.resultFile) + QStringLiteral("</p>");
    // The parts come in a fixed order: counts, control totals, differences, rejected rows. Empty
    // parts add nothing.
    return html + ModulesTable(batch) + ControlTotalsTable(batch) + DifferencesList(batch, postCreditTax) +
           RejectedTable(batch);
}

}  // namespace

QByteArray RunReportHtml(const RunRecord& record) {
    // The title carries the run's start time to the minute.
    const QString title = QStringLiteral("Tarvola - Reckon run report ") +
                          record.started.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // An invalid cutover date shows as "none" rather than an empty value.
    QString html = PageHead(record, title, RunClass(record),
                            {{QStringLiteral("Cutover"),
                              record.cutover.isValid() ? record.cutover.toString(QStringLiteral("dd/MM/yyyy"))
                                                       : QStringLiteral("none")},
                             {QStringLiteral("Pending folder"), record.pendingFolder},
                             {QStringLiteral("Processed folder"), record.processedFolder}});
    if (!record.problems.isEmpty()) html += QStringLiteral("<h2>Problems</h2>") + List(record.problems);
    if (!record.findings.isEmpty()) html += QStringLiteral("<h2>Findings</h2>") + List(record.findings);
    if (!record.notTaken.isEmpty())
        html += QStringLiteral("<h2>Not taken: the run stopped before these batch files</h2>") +
                List(record.notTaken);
    // Exactly one of the two appears: the no-batches message or the control-totals note.
    if (record.batches.isEmpty()) html += QStringLiteral("<p>No accounting batch files were processed.</p>");
    if (!record.batches.isEmpty()) html += QLatin1String(kControlTotalsNote);
    for (const BatchOutcome& batch : record.batches) html += BatchSection(batch, record.postCreditTax);
    html += QStringLiteral("</body></html>\n");
    // UTF-8 matches the charset that PageHead declares.
    return html.toUtf8();
}

QByteArray RunRecord::ReportHtml() const {
    return RunReportHtml(*this);
}

}  // namespace tarvolaqb

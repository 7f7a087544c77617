/*
 * Builds the background log's account of a run from its record: the lines for each batch, the
 * one-line run summary and the alert body. Counts and Side are the shared phrasings, so the
 * summary and the batch lines word their numbers the same way. Nothing is cached: Summary and
 * AlertLines each walk the record's batches again on every call.
 */
#include "report/OutcomeLines.h"

#include "report/DifferenceText.h"

namespace tarvolaqb {

namespace OutcomeLines {

namespace {

// Counts(3, 1, 2, 5) gives "3 postings posted, 1 already in the company file, 2 rejected; 5 rows
// rejected". The nouns stay plural even for a count of one.
QString Counts(int posted, int alreadyThere, int rejected, int rowsRejected) {
    return QStringLiteral("%1 postings posted, %2 already in the company file, %3 rejected; %4 rows rejected")
        .arg(posted)
        .arg(alreadyThere)
        .arg(rejected)
        .arg(rowsRejected);
}

// The already-posted term is added only when it is nonzero. The equals sign is wording only:
// nothing here checks that the amounts add up.
QString Side(const char* name, double erp, double reckon, double already, double rejected) {
    QString text = QLatin1String(name) + QStringLiteral(": ERP rows ") + FormatMoney(erp) +
                   QStringLiteral(" = sent and accepted by Reckon ") + FormatMoney(reckon);
    if (already != 0) text += QStringLiteral(" + already in the company file ") + FormatMoney(already);
    return text + QStringLiteral(" + rejected ") + FormatMoney(rejected);
}

}  // namespace

QString RejectedPosting(const QString& caption, const QString& key, const QString& message) {
    return QStringLiteral("Rejected posting: ") + caption + QLatin1Char(' ') + key + QStringLiteral(": ") +
           message;
}

QString ControlTotals(const ModuleOutcome& module) {
    return Side("debit", module.erp.debit, module.reckon.debit, module.already.debit,
                module.rejectedTotals.debit) +
           QStringLiteral("; ") +
           Side("credit", module.erp.credit, module.reckon.credit, module.already.credit,
                module.rejectedTotals.credit);
}

// A module adds its difference line and its advice only when ControlTotalsDiffer is true. A clean
// batch therefore yields its outcome line and its rejected postings alone.
QStringList BatchLines(const BatchOutcome& batch, bool postCreditTax) {
    QStringList lines;
    QString outcome = QStringLiteral("Batch No: ") + batch.batchNumber + QLatin1Char(' ') +
                      batch.StatusText() + QStringLiteral(": ") +
                      Counts(batch.Posted(), batch.AlreadyThere(), batch.Rejected(), batch.RowsRejected());
    lines.append(outcome);
    for (const RejectedEntry& posting : batch.rejectedPostings)
        lines.append(RejectedPosting(posting.caption, posting.key, posting.message));
    for (const ModuleOutcome& module : batch.modules) {
        if (!module.ControlTotalsDiffer()) continue;
        lines.append(DifferenceLine(batch.batchNumber, module));
        lines.append(QStringLiteral("  What to do: ") + DifferenceAdvice(module, postCreditTax));
    }
    return lines;
}

}  // namespace OutcomeLines

// Begins with the stop summary and a semicolon when the run stopped, otherwise with "Run
// <outcome>:". The posting counts are then summed across all batches.
QString RunRecord::Summary() const {
    const RunRecord& record = *this;
    QString line = record.stopped ? StoppedSummary() + QLatin1Char(';')
                                  : QStringLiteral("Run ") + record.OutcomeText() + QLatin1Char(':');
    int posted = 0, alreadyThere = 0, rejected = 0, rows = 0;
    for (const BatchOutcome& batch : record.batches) {
        posted += batch.Posted();
        alreadyThere += batch.AlreadyThere();
        rejected += batch.Rejected();
        rows += batch.RowsRejected();
    }
    // With two batches, one succeeded and one failed, this reads " 2 batches: 1 succeeded, 1
    // failed, 0 left in Pending; " followed by the summed counts. "batch" is singular only when
    // there is exactly one.
    line += QStringLiteral(" %1 %2: %3 succeeded, %4 failed, %5 left in Pending; ")
                .arg(record.batches.size())
                .arg(record.batches.size() == 1 ? QStringLiteral("batch") : QStringLiteral("batches"))
                .arg(record.Count(BatchStatus::Succeeded))
                .arg(record.Count(BatchStatus::Failed))
                .arg(record.Count(BatchStatus::LeftInPending)) +
            OutcomeLines::Counts(posted, alreadyThere, rejected, rows);
    // Counts modules, not batches: one batch with two unbalanced modules adds 2.
    int differing = 0;
    for (const BatchOutcome& batch : record.batches)
        for (const ModuleOutcome& module : batch.modules)
            if (module.ControlTotalsDiffer()) ++differing;
    if (differing > 0)
        line += QStringLiteral("; control totals differ in %1 %2")
                    .arg(differing)
                    .arg(differing == 1 ? QStringLiteral("module") : QStringLiteral("modules"));
    // The run's problems and then the batches not taken are appended, each after a semicolon, so
    // the summary stays a single line.
    for (const QString& problem : record.problems) line += QStringLiteral("; ") + problem;
    if (!record.notTaken.isEmpty())
        line += QStringLiteral("; not taken: ") + record.notTaken.join(QStringLiteral(", "));
    return line;
}

// The alert starts with the run's problems. Then, for each batch, it adds a blank separator line,
// the batch's log lines, the batch's own problems and one entry per rejected row with its hint.
QStringList RunRecord::AlertLines() const {
    QStringList lines = problems;
    for (const BatchOutcome& batch : batches) {
        lines.append(QString());
        lines.append(OutcomeLines::BatchLines(batch, postCreditTax));
        lines.append(batch.problems);
        for (const RejectedEntry& row : batch.rejectedRows)
            lines.append(QStringLiteral("  %1 %2 row %3: %4\n    What to do: %5")
                             .arg(row.caption, row.key, QString::number(row.sysUniqueId, 'f', 0), row.message,
                                  row.hint));
    }
    return lines;
}

}  // namespace tarvolaqb

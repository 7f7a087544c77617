/*
 * Words every money difference a module's control totals leave unexplained, for log lines, advice
 * and a run-wide note. Figures renders one set of amounts; DifferenceAmounts puts the module's
 * totals first and then each posting's figures in brackets; DifferenceLine, DifferenceAdvice and
 * DifferenceNote build on DifferenceAmounts. Each returns empty when ControlTotalsDiffer is false.
 */
#include "report/DifferenceText.h"

#include "report/OutcomeLines.h"

namespace tarvolaqb {
namespace {

// "GST -12.00, payables -12.00": the figures that do not balance.
QString Figures(const Amounts& sides, const LedgerTotals& ledger, bool withSides) {
    QStringList parts;
    const auto add = [&parts](const char* name, double amount) {
        // The amount is compared with zero as formatted text, so an amount that formats the same
        // as zero is left out.
        if (FormatMoney(amount) != FormatMoney(0))
            parts.append(QLatin1String(name) + QLatin1Char(' ') + FormatMoney(amount));
    };
    if (withSides) {
        add("debit", sides.debit);
        add("credit", sides.credit);
    }
    add("expenses", ledger.expenses);
    add("GST", ledger.gst);
    add("payables", ledger.payables);
    return parts.join(QStringLiteral(", "));
}

QString PostingName(const PostingDifference& difference) {
    // The prefix marks supplier credits, so their figures can be told apart from invoices that
    // share a key.
    return (difference.supplierCredit ? QStringLiteral("supplier credit ") : QString()) + difference.key;
}

bool CreditWithoutTax(const ModuleOutcome& module) {
    for (const PostingDifference& difference : module.differences)
        if (difference.supplierCredit && FormatMoney(difference.ledger.gst) != FormatMoney(0)) return true;
    return false;
}

}  // namespace

QString DifferenceAmounts(const ModuleOutcome& module) {
    if (!module.ControlTotalsDiffer()) return {};
    QString text = Figures(module.Unexplained(), module.LedgerUnexplained(), true);
    QStringList postings;
    for (const PostingDifference& difference : module.differences) {
        const QString figures = Figures(difference.sides, difference.ledger, true);
        // Postings whose every figure formats as zero are left out of the brackets.
        if (!figures.isEmpty()) postings.append(PostingName(difference) + QStringLiteral(": ") + figures);
    }
    if (!postings.isEmpty())
        text += QStringLiteral(" (") + postings.join(QStringLiteral("; ")) + QLatin1Char(')');
    return text;
}

QString DifferenceLine(const QString& batchNumber, const ModuleOutcome& module) {
    QString line = QStringLiteral("Control totals differ for Batch No: ") + batchNumber + QLatin1Char(' ') +
                   module.caption + QStringLiteral(": not explained ") + DifferenceAmounts(module);
    // The debit and credit control totals follow only when those totals themselves differ.
    if (module.TotalsDiffer()) line += QStringLiteral("; ") + OutcomeLines::ControlTotals(module);
    return line;
}

QString DifferenceAdvice(const ModuleOutcome& module, bool postCreditTax) {
    if (!module.ControlTotalsDiffer()) return {};
    QStringList keys;
    // Every difference's key is collected, including postings whose figures all format as zero.
    for (const PostingDifference& difference : module.differences) keys.append(difference.key);
    // The credit-tax advice comes first, and only when a credit lacks its GST and the setting is
    // off; otherwise the keys are named, and with no keys a generic sentence is given.
    if (CreditWithoutTax(module) && !postCreditTax)
        return QStringLiteral(
                   "Supplier credits go to Reckon without their GST while %1 is clear on Configuration "
                   "Settings. If your Reckon is 2015 R2 or later, tick it so that later credits carry "
                   "their GST, and add the missing GST to %2 in Reckon.")
            .arg(kCreditTaxSetting, keys.join(QStringLiteral(", ")));
    if (!keys.isEmpty())
        return QStringLiteral(
                   "Compare %1 in Reckon with the batch and correct it there; tarvolaqb RECONCILE lists "
                   "what the company file holds.")
            .arg(keys.join(QStringLiteral(", ")));
    return QStringLiteral(
        "Compare the module's postings in Reckon with the batch; tarvolaqb RECONCILE lists what the "
        "company file holds.");
}

QString DifferenceNote(const RunRecord& record) {
    QStringList parts;
    for (const BatchOutcome& batch : record.batches)
        for (const ModuleOutcome& module : batch.modules)
            if (module.ControlTotalsDiffer())
                parts.append(QStringLiteral("Batch No %1 %2: %3")
                                 .arg(batch.batchNumber, module.caption, DifferenceAmounts(module)));
    if (parts.isEmpty()) return {};
    // All differing modules of all batches go into one sentence that ends with a full stop.
    return QStringLiteral("Control totals differ (ERP minus Reckon): ") + parts.join(QStringLiteral("; ")) +
           QLatin1Char('.');
}

}  // namespace tarvolaqb

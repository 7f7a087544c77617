#pragma once

#include <QString>
#include <QStringList>

#include "report/RunRecord.h"

namespace tarvolaqb {

// The words for money the control totals do not explain, made here once so
// that the log, the Process page, the completion box, the report and the
// alert say the same.

// The setting that decides whether a supplier credit carries its GST, as the
// Configuration Settings page shows it.
inline const QString kCreditTaxSetting = QStringLiteral("\"Reckon 2015 R2 and later\"");

// What does not balance in a module, figure by figure, with the postings
// that make it: "GST -12.00, payables -12.00 (supplier credit PI2002C: GST
// -12.00, payables -12.00)". Empty when the module balances.
QString DifferenceAmounts(const ModuleOutcome& module);
// The background log's line: "Control totals differ for Batch No: 1001
// Purchase Invoices: ...", the debit and credit totals side by side when
// they are what differs.
QString DifferenceLine(const QString& batchNumber, const ModuleOutcome& module);
// What to do about a module's difference, one or two sentences.
QString DifferenceAdvice(const ModuleOutcome& module, bool postCreditTax);
// Every difference of a run in one sentence for the Process page and the
// completion box: "Control totals differ: Batch No 1001 Purchase Invoices
// (GST -12.00, payables -12.00 ...)". Empty when everything balances.
QString DifferenceNote(const RunRecord& record);

}  // namespace tarvolaqb

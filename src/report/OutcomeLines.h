#pragma once

#include <QString>
#include <QStringList>

#include "report/RunRecord.h"

namespace tarvolaqb {

// The background log's account of a run's outcome, made from the run record.
namespace OutcomeLines {

// After each batch: its outcome line, one line per rejected posting, and per
// module whose control totals do not balance a "Control totals differ" line
// and what to do (postCreditTax: the run's "Reckon 2015 R2 and later").
QStringList BatchLines(const BatchOutcome& batch, bool postCreditTax = true);
// "Rejected posting: <module> <key>: <message>".
QString RejectedPosting(const QString& caption, const QString& key, const QString& message);
// The debit and credit totals of one module side by side: "debit: ERP rows
// 12,345.67 = sent and accepted by Reckon 12,300.17 + rejected 45.50; credit: ...".
QString ControlTotals(const ModuleOutcome& module);

}  // namespace OutcomeLines

}  // namespace tarvolaqb

#pragma once

#include <QList>
#include <QString>

#include "core/PreflightFinding.h"

namespace tarvolaqb {

// The texts of a pre-flight finding, composed here in one place so that
// every face shows the same words.

// What is wrong: the code, then the detail (for a Reckon name, the judge's
// sentence; for an unreadable list, the reader's error).
QString PreflightProblem(const PreflightFinding& finding, const QString& detail);
// What to do about it, one sentence.
QString PreflightAction(const PreflightFinding& finding);
// Where the batch uses the code: "Inventory: 2 rows, 45.00; Sales Costs: 1 row, 9.10".
QString PreflightWhere(const QList<ModuleUse>& uses);
// The finding as one log line: what, where, what to do.
QString PreflightLine(const PreflightFinding& finding);

}  // namespace tarvolaqb

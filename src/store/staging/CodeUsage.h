#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

#include "core/PreflightFinding.h"

namespace tarvolaqb {

class StagingDatabase;

// Every code the staged rows of the given modules use, with the number of
// rows and their amount per module and code: the debit and credit cost
// centres of the journal modules, the cost centre, tax code, credit term and
// supplier of purchase invoices, the tax codes of the taxed sales modules,
// and the name and credit term of suppliers. Rows dated before the cutover
// are left out (suppliers have no date); a null cutover lets all through.
// One grouped query per module and column. The supplier credits that carry
// GST follow (CollectCreditTax).
QList<CodeUse> CollectCodeUses(StagingDatabase& db, const QStringList& modules, const QDate& cutover);

// Each supplier credit of the purchase invoice modules whose eligible lines
// carry GST, with those lines and their GST.
QList<CodeUse> CollectCreditTax(StagingDatabase& db, const QStringList& modules, const QDate& cutover);

}  // namespace tarvolaqb

#pragma once

#include <QString>

namespace tarvolaqb {

// The module catalogue's value field of a table ("FINANCIALVALUE",
// "FINANCIALINCOME" or "FINANCIALCOST"); empty for suppliers and for names
// outside the catalogue.
QString ModuleValueField(const QString& table);
// Half away from zero after a 0.0000001 nudge, worked on the value's
// shortest decimal form so that 2.3449999 gives 2.35.
double RoundAmount(double value, int digits);

}  // namespace tarvolaqb

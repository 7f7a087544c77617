#include "gateway/Amounts.h"

namespace tarvolaqb {

QString FormatAmount(double amount) {
    QString text = QString::number(amount, 'f', 2);
    // A zero that came out of a sign change reads as zero, not minus zero.
    if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
    return text;
}

}  // namespace tarvolaqb

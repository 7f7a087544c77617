#pragma once

#include <QString>

namespace tarvolaqb {

// An amount as the accounting package takes it: exactly two decimals, "."
// as the separator, no thousands separator, "-" before a negative amount.
QString FormatAmount(double amount);

// Memo texts longer than the package takes are cut to this many characters.
constexpr int kMemoLength = 4095;

// The date from which the validation queries reload existing transactions
// when a batch has none of the kind.
inline QString EarliestValidationDate() {
    return QStringLiteral("1901-01-01");
}

}  // namespace tarvolaqb

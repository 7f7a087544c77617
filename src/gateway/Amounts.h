#pragma once

#include <QString>

namespace tarvolaqb {

// An amount as the accounting package takes it: exactly two decimals, "."
// as the separator, no thousands separator, "-" before a negative amount.
QString FormatAmount(double amount);

// Memo texts longer than the package takes are cut to this many characters.
constexpr int kMemoLength = 4095;

}  // namespace tarvolaqb

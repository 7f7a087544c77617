/*
 * Derives batch numbers, prefixes and the credit flag from file and batch text, and rounds
 * amounts. RoundAmount rewrites a double as its shortest decimal digits and an exponent, nudges
 * and rounds half away from zero on that digit string, then parses it back, so no binary error
 * enters between the steps.
 */
#include "core/RunHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tarvolaqb {

QString BatchNumberFromFileName(const QString& sFileName) {
    const qsizetype p = sFileName.indexOf(QLatin1Char('_')) + 1;  // 1-based, 0 when none
    const qsizetype dot = sFileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype e = dot < 0 ? 0 : sFileName.size() - dot;
    // For ABC_1234.dat, p is 4, e is 4 (the extension with its dot) and count is 12 - 4 - 4 = 4,
    // giving 1234; a dot before the underscore makes count negative and the result empty.
    const qsizetype count = sFileName.size() - p - e;
    return count > 0 ? sFileName.mid(p, count) : QString();
}

QString BatchPrefixFromFileName(const QString& sFileName) {
    const qsizetype underscore = sFileName.indexOf(QLatin1Char('_'));
    return underscore > 0 ? sFileName.left(underscore) : QString();
}

QString CreditIndicator(const QString& sInvoiceBatchNo) {
    return sInvoiceBatchNo.right(1);
}

bool IsSupplierCredit(const QString& sInvoiceBatchNo) {
    return CreditIndicator(sInvoiceBatchNo).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
}

namespace {

// Adds one unit at the given place (0 = the last digit) of a decimal digit string.
void AddUnit(std::string& digits, size_t place) {
    // Pads zeros when the place lies left of the first digit; a carry out of the first digit
    // prepends 1, so 999 plus one is 1000.
    if (digits.size() <= place) digits.insert(0, place + 1 - digits.size(), '0');
    for (size_t i = digits.size() - 1 - place;; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
            return;
        }
    }
}

}  // namespace

double RoundAmount(double value, int iDigits) {
    if (!std::isfinite(value)) return value;
    // |value| as digits × 10^exponent, from its shortest round-trip form.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(text.substr(e + 1)) - static_cast<int>(digits.size() - 1);

    // m = |value| + 0.0000001, exactly.
    constexpr int kNudgeExponent = -7;
    // For 2.345 the digits are 2345 at exponent -3; working at 10^-7 or finer makes the nudge one
    // unit in the string: 23450000e-7 becomes 23450001e-7.
    const int scale = std::min(exponent, kNudgeExponent);
    digits.append(static_cast<size_t>(exponent - scale), '0');
    AddUnit(digits, static_cast<size_t>(kNudgeExponent - scale));

    // s = m × 10^iDigits; r = whole part of s, plus one when its fraction is at least one half.
    const long shift = static_cast<long>(scale) + iDigits;
    std::string whole;
    bool up = false;
    if (shift >= 0) {
        whole = digits + std::string(static_cast<size_t>(shift), '0');
    } else {
        const size_t fraction = static_cast<size_t>(-shift);
        // With shift -5, 23450001 keeps 234, and the next digit 5 rounds it up to 235, read back
        // as 2.35.
        if (fraction < digits.size()) {
            whole = digits.substr(0, digits.size() - fraction);
            up = digits[digits.size() - fraction] >= '5';
        } else {
            whole = "0";
            // All digits are fraction: the result is 0 unless they begin exactly at the first
            // dropped place with 5 or more, as 0.005 gives 0.01.
            up = fraction == digits.size() && digits[0] >= '5';
        }
    }
    if (up) AddUnit(whole, 0);

    const std::string result = whole + "e" + std::to_string(-iDigits);
    double r = 0;
    std::from_chars(result.data(), result.data() + result.size(), r);
    return value < 0 ? -r : r;
}

QString FormatTxnDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace tarvolaqb

/*
 * Maps a module's staging table to the field that holds its amount, and rounds amounts with
 * integer arithmetic on billionths instead of on the double itself, so the result does not depend
 * on how the binary value falls near a half.
 */
#include "gateway/CatalogueValues.h"

#include <cmath>

namespace tarvolaqb {

// Looks the table up by a linear scan that ignores letter case; a table not in the list gives an
// empty QString.
QString ModuleValueField(const QString& table) {
    static const struct {
        const char* table;
        const char* valueField;
    } kValueFields[] = {
        {"FINANCIALAPPLYDEPOSIT", "FINANCIALVALUE"},    {"FINANCIALAPPLYPAYMENT", "FINANCIALVALUE"},
        {"FINANCIALASSYISSUES", "FINANCIALCOST"},       {"FINANCIALASSYRECEIPTS", "FINANCIALCOST"},
        {"FINANCIALASSYWIPVAR", "FINANCIALCOST"},       {"FINANCIALBANKDEPOSITS", "FINANCIALVALUE"},
        {"FINANCIALCUSTDEPOSIT", "FINANCIALVALUE"},     {"FINANCIALCUSTPAYMENT", "FINANCIALVALUE"},
        {"FINANCIALINVENTORY", "FINANCIALCOST"},        {"FINANCIALJOBISSUES", "FINANCIALCOST"},
        {"FINANCIALJOBWIPVAR", "FINANCIALCOST"},        {"FINANCIALPURCHASEINVOICES", "FINANCIALCOST"},
        {"FINANCIALPURCHASERECEIPTS", "FINANCIALCOST"}, {"FINANCIALPURCHASEVAR", "FINANCIALCOST"},
        {"FINANCIALSALESCOSTS", "FINANCIALCOST"},       {"FINANCIALSALESFREIGHT", "FINANCIALVALUE"},
        {"FINANCIALSALESINVOICES", "FINANCIALINCOME"},
    };
    for (const auto& entry : kValueFields)
        if (table.compare(QLatin1String(entry.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.valueField);
    return {};
}

double RoundAmount(double value, int digits) {
    // Work in whole units of 10^-9: the nudge (10^-7) and every amount the ERP
    // sends are exact there once read from the shortest decimal form.
    QString digitsText = QString::number(std::fabs(value), 'f', 9);
    // Drops the decimal point to get the magnitude in billionths, then adds 100 of them as the
    // nudge; for example 2.345 becomes "2.345000000", then 2345000000, then 2345000100.
    const qlonglong nanos = digitsText.remove(QLatin1Char('.')).toLongLong() + 100;
    qlonglong unit = 1;
    // unit is 10^(9 - digits), the count of billionths in one step of the last kept decimal; with
    // digits 2 it is 10^7.
    for (int i = digits; i < 9; ++i) unit *= 10;
    // Rounds half up on the magnitude: 2345000100 / 10^7 is 234 with remainder 5000100, and twice
    // that is at least 10^7, so the result is 235, which becomes 2.35.
    const qlonglong rounded = (nanos / unit + ((nanos % unit) * 2 >= unit ? 1 : 0));
    const double result = static_cast<double>(rounded) / std::pow(10.0, digits);
    // The sign is put back last, so negative amounts round away from zero just as positive ones
    // do.
    return value < 0 ? -result : result;
}

}  // namespace tarvolaqb

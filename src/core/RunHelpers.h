#pragma once

#include <QDate>
#include <QString>

namespace tarvolaqb {

// The text after the first "_" of a batch file name, without the extension
// (from the last "." on): ABC_1234.dat gives 1234, ABC_12_34.dat 12_34; a
// name without "_" gives the name without its extension.
QString BatchNumberFromFileName(const QString& sFileName);

// The text before the first "_"; empty when there is none or the name begins with one.
QString BatchPrefixFromFileName(const QString& sFileName);

// The last character of an invoice batch number; empty for empty text.
QString CreditIndicator(const QString& sInvoiceBatchNo);
// True when the credit indicator is "C" or "c": the invoice is a supplier credit.
bool IsSupplierCredit(const QString& sInvoiceBatchNo);

// Rounds half away from zero after a nudge of 0.0000001 in magnitude:
// 2.345 and 2.3449999 give 2.35, -0.125 gives -0.13. The steps run in
// decimal on the value's shortest decimal form, so the nudge works as
// written (in binary 2.3449999 lies just below and would give 2.34).
double RoundAmount(double value, int iDigits = 2);

// YYYY-MM-DD, the date form of the accounting requests.
QString FormatTxnDate(const QDate& date);

}  // namespace tarvolaqb

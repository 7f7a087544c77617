#pragma once

#include <QDate>
#include <QString>

#include "sandbox/CompanyFile.h"

namespace tarvolaqb::sandbox {

// The company's closing date: transactions dated on or before it cannot be
// deleted. Null when none is set. Reading never changes the file.
QDate ClosingDate(CompanyFile& file);
// Sets (or, with a null date, clears) the closing date.
void SetClosingDate(CompanyFile& file, const QDate& date);

// An edit made in the package: the transaction's memo changes, and with it
// its EditSequence and TimeModified. Throws LinkError for an unknown TxnID.
void TouchTransaction(CompanyFile& file, const QString& txnId);

}  // namespace tarvolaqb::sandbox

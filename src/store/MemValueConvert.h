#pragma once

#include <QVariant>

#include "store/MemTable.h"

namespace tarvolaqb {

// Converts between the stored form of a value and the QVariant the column
// accessors deal in: text as QString, whole numbers as qint64 (Boolean as
// bool), Float and Currency as double, Date as QDate, Time as QTime,
// DateTime as QDateTime, blobs and the packed types (BCD, FMTBcd,
// TimeStamp, Extended, unrecognised codes) as QByteArray.
QVariant VariantOfMemValue(MemFieldType type, const QByteArray& stored);

// The stored form of a value for a column; a null or invalid QVariant, and a
// value the column's type cannot take, give null. Text is cut at its first
// zero character and to the declared size.
MemValue MemValueOfVariant(const MemColumn& column, const QVariant& value);

// Cuts stored text at its first zero character and to the declared size.
QByteArray CutStoredText(MemFieldType type, int size, QByteArray stored);

}  // namespace tarvolaqb

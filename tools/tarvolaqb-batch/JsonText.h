#pragma once

#include <QString>

namespace tarvolaqb {

// Pieces of JSON text written by hand, so that 64-bit integers and decimal
// values keep every digit (QJsonValue holds numbers as doubles).
QString JsonString(const QString& text);
QString JsonDouble(double value);             // shortest form; null when not finite
QString JsonScaled(qint64 value, int scale);  // value × 10^scale, exactly

}  // namespace tarvolaqb

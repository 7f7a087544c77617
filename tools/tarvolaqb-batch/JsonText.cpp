/*
 * Formats strings, doubles and scaled integers as JSON text by hand, each function standing alone
 * and returning one complete JSON value.
 */
#include "JsonText.h"

#include <QLocale>
#include <cmath>

namespace tarvolaqb {

QString JsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '"':
                out += QStringLiteral("\\\"");
                break;
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            default:
                if (c.unicode() < 0x20) {
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                } else {
                    out += c;
                }
        }
    }
    return out + QLatin1Char('"');
}

QString JsonDouble(double value) {
    if (!std::isfinite(value)) return QStringLiteral("null");
    // FloatingPointShortest gives the fewest digits that read back as the same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString JsonScaled(qint64 value, int scale) {
    const bool negative = value < 0;
    // The magnitude as digits, without overflowing on the smallest qint64.
    QString digits =
        QString::number(static_cast<quint64>(negative ? -(value + 1) : value) + (negative ? 1 : 0));
    if (scale > 0) {
        if (value != 0) digits += QString(scale, QLatin1Char('0'));
    } else if (scale < 0) {
        const int places = -scale;
        // Short magnitudes get leading zeros first: -5 at scale -2 becomes "005", then "0.05",
        // then "-0.05". A positive scale appends zeros, but zero stays "0".
        if (digits.size() <= places) digits = QString(places - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - places, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

}  // namespace tarvolaqb

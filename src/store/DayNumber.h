#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace tarvolaqb {

// Calendar values in files count days from 0001-01-01 as day 1, so
// 1899-12-30 is day 693594; a date and time is day × 86 400 000 + ms.
constexpr qint64 kMsPerDay = 86'400'000;
constexpr qint64 kJulianDayOfDayZero = 1'721'425;  // Julian day of 0000-12-31

inline qint64 DayNumberOf(QDate date) {
    return date.toJulianDay() - kJulianDayOfDayZero;
}
inline QDate DateOfDayNumber(qint64 day) {
    return QDate::fromJulianDay(day + kJulianDayOfDayZero);
}

inline qint32 MsOfTime(QTime time) {
    return time.msecsSinceStartOfDay();
}
inline QTime TimeOfMs(qint64 ms) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

inline double TimestampOf(const QDateTime& value) {
    return static_cast<double>(DayNumberOf(value.date()) * kMsPerDay + MsOfTime(value.time()));
}

// Splits a stored timestamp into its day and its milliseconds since midnight.
struct DayAndMs {
    qint64 day = 0;
    qint64 ms = 0;
};
// A value no calendar can hold (not finite, beyond year 9999) gives day 0,
// which no valid date has.
inline DayAndMs SplitTimestamp(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 4e14) return {};
    const double whole = std::round(value);
    const auto day = static_cast<qint64>(std::floor(whole / kMsPerDay));
    return {day, static_cast<qint64>(whole - static_cast<double>(day) * kMsPerDay)};
}

inline QDateTime DateTimeOfTimestamp(double value) {
    const DayAndMs parts = SplitTimestamp(value);
    return QDateTime(DateOfDayNumber(parts.day), TimeOfMs(parts.ms));
}

}  // namespace tarvolaqb

/*
 * Converts between QVariants and the engine's binary representations. SlotForValue picks the slot
 * a parameter is sent in, and EncodeValue writes a value into that slot's bytes. DecodeValue turns
 * a fetched column back into a QVariant, calling back into the statement to read blobs. Text
 * crosses as Cp1252, and dates and times use the engine's own day count and time units.
 */
#include "store/firebird/FirebirdValues.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

#include "core/Cp1252.h"
#include "core/LinkError.h"

namespace tarvolaqb::firebird {

namespace {

// The engine counts dates from 1858-11-17 and times in 1/10000 seconds.
constexpr qint64 kEngineEpochJulianDay = 2400001;
// For example, 12:00:00 is 43,200,000 ms and so 432,000,000 engine units.
constexpr unsigned kTimeUnitsPerMs = 10;

ISC_DATE ToEngineDate(const QDate& date) {
    // For example, 1858-11-17, Julian day 2400001, becomes day 0, and the day after becomes day 1.
    return ISC_DATE(date.toJulianDay() - kEngineEpochJulianDay);
}
QDate FromEngineDate(ISC_DATE date) {
    return QDate::fromJulianDay(qint64(date) + kEngineEpochJulianDay);
}
ISC_TIME ToEngineTime(const QTime& time) {
    return ISC_TIME(time.msecsSinceStartOfDay()) * kTimeUnitsPerMs;
}
QTime FromEngineTime(ISC_TIME time) {
    // Integer division drops the tenths of a millisecond, so 12,345 units become 1,234 ms.
    return QTime::fromMSecsSinceStartOfDay(int(time / kTimeUnitsPerMs));
}

template <typename T>
T Load(const unsigned char* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <typename T>
void Store(unsigned char* data, T value) {
    std::memcpy(data, &value, sizeof value);
}

// The bytes a value already holds, read in place (staging binds millions of
// them); nothing for a value that must first be converted.
const QByteArray* HeldBytes(const QVariant& value) {
    return value.typeId() == QMetaType::QByteArray ? static_cast<const QByteArray*>(value.constData())
                                                   : nullptr;
}

qsizetype TextSize(const QVariant& value) {
    if (const QByteArray* held = HeldBytes(value)) return held->size();
    // A string is measured by its Cp1252 bytes, the form EncodeValue will store.
    return ToCp1252(value.toString()).size();
}

void StoreVarying(unsigned char* data, const QByteArray& bytes) {
    // A two-byte length comes first, then the bytes, with no padding.
    Store<ISC_USHORT>(data, ISC_USHORT(bytes.size()));
    std::memcpy(data + sizeof(ISC_USHORT), bytes.constData(), size_t(bytes.size()));
}

QString TrimmedText(const char* data, qsizetype size) {
    while (size > 0 && data[size - 1] == ' ') --size;
    return FromCp1252(data, size);
}

QVariant Scaled(qint64 units, int scale) {
    if (scale == 0) return QVariant::fromValue<qlonglong>(units);
    // A negative scale places the decimal point, so 12345 at scale -2 becomes 123.45 as a double.
    return QVariant(double(units) * std::pow(10.0, scale));
}

}  // namespace

ValueSlot SlotForValue(const QVariant& value, const ValueSlot& declared) {
    // A null brings no type of its own, so the slot given stays as it is.
    if (value.isNull()) return declared;
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            const unsigned needed = unsigned(TextSize(value));
            const bool declaredText = declared.type == SQL_VARYING || declared.type == SQL_TEXT;
            // For example, a declared text of length 10 with "abc" gives 10, and a 12-byte text
            // gives 12. An empty text still gets length 1.
            const unsigned length = std::max(needed, declaredText ? declared.length : 0u);
            return {SQL_VARYING, std::max(length, 1u), 0, declaredText ? declared.charSet : 0u};
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // All integers and bools go as 64-bit integers, a bool as 0 or 1, and the engine
            // converts them to the column's type.
            return {SQL_INT64, sizeof(ISC_INT64), 0, 0};
        case QMetaType::Double:
        case QMetaType::Float:
            return {SQL_DOUBLE, sizeof(double), 0, 0};
        case QMetaType::QDate:
            return {SQL_TYPE_DATE, sizeof(ISC_DATE), 0, 0};
        case QMetaType::QTime:
            return {SQL_TYPE_TIME, sizeof(ISC_TIME), 0, 0};
        case QMetaType::QDateTime:
            return {SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0, 0};
        default:
            throw LinkError(
                QStringLiteral("Unsupported parameter type %1").arg(QString::fromLatin1(value.typeName())));
    }
}

void EncodeValue(const QVariant& value, const ValueSlot& slot, unsigned char* data) {
    // Only the kinds SlotForValue produces for a non-null value arrive here, since Bind never
    // encodes nulls.
    switch (slot.type) {
        case SQL_VARYING:
            if (const QByteArray* held = HeldBytes(value))
                StoreVarying(data, *held);
            else
                StoreVarying(data, ToCp1252(value.toString()));
            break;
        case SQL_INT64:
            Store<ISC_INT64>(data, value.toLongLong());
            break;
        case SQL_DOUBLE:
            Store<double>(data, value.toDouble());
            break;
        case SQL_TYPE_DATE:
            Store<ISC_DATE>(data, ToEngineDate(value.toDate()));
            break;
        case SQL_TYPE_TIME:
            Store<ISC_TIME>(data, ToEngineTime(value.toTime()));
            break;
        case SQL_TIMESTAMP: {
            const QDateTime at = value.toDateTime();
            // The date and time are stored as the QDateTime holds them, with no time-zone
            // conversion.
            Store<ISC_TIMESTAMP>(data, ISC_TIMESTAMP{ToEngineDate(at.date()), ToEngineTime(at.time())});
            break;
        }
        default:
            throw LinkError(QStringLiteral("Unsupported parameter slot %1").arg(slot.type));
    }
}

QVariant DecodeValue(const unsigned char* data, const ValueSlot& slot, const BlobReader& readBlob) {
    const auto* chars = reinterpret_cast<const char*>(data);
    switch (slot.type) {
        case SQL_TEXT:
            return TrimmedText(chars, slot.length);
        case SQL_VARYING:
            return TrimmedText(chars + sizeof(ISC_USHORT), Load<ISC_USHORT>(data));
        case SQL_SHORT:
            return Scaled(Load<ISC_SHORT>(data), slot.scale);
        case SQL_LONG:
            return Scaled(Load<ISC_LONG>(data), slot.scale);
        case SQL_INT64:
            return Scaled(Load<ISC_INT64>(data), slot.scale);
        case SQL_FLOAT:
            return double(Load<float>(data));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return Load<double>(data);
        case SQL_BOOLEAN:
            return Load<FB_BOOLEAN>(data) != 0;
        case SQL_TYPE_DATE:
            return FromEngineDate(Load<ISC_DATE>(data));
        case SQL_TYPE_TIME:
            return FromEngineTime(Load<ISC_TIME>(data));
        case SQL_TIMESTAMP: {
            const auto at = Load<ISC_TIMESTAMP>(data);
            return QDateTime(FromEngineDate(at.timestamp_date), FromEngineTime(at.timestamp_time), Qt::UTC);
        }
        case SQL_BLOB: {
            // A blob column holds an id; its contents are fetched through the reader and returned
            // as trimmed text.
            const QByteArray bytes = readBlob(data);
            return TrimmedText(bytes.constData(), bytes.size());
        }
        default:
            throw LinkError(QStringLiteral("Unsupported column type %1").arg(slot.type));
    }
}

}  // namespace tarvolaqb::firebird

/*
 * Translates between the byte form a MemTable stores and QVariant. Whole-number types share a pair
 * of switch-based helpers keyed on width and signedness, and the other types are handled one by
 * one. Anything unrecognised passes through as raw bytes. Numbers are copied byte for byte in the
 * machine's own order through Load and Store.
 */
#include "store/MemValueConvert.h"

#include <cstring>

#include "core/Cp1252.h"
#include "store/DayNumber.h"

namespace tarvolaqb {

namespace {

template <typename T>
T Load(const QByteArray& bytes) {
    // Copies at most sizeof(T) bytes into a zeroed value, so short input leaves the remaining
    // bytes zero and empty input gives 0.
    T value{};
    std::memcpy(&value, bytes.constData(), std::min<size_t>(sizeof(T), bytes.size()));
    return value;
}

template <typename T>
QByteArray Store(T value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

bool IsWholeNumber(MemFieldType type) {
    switch (type) {
        case MemFieldType::Smallint:
        case MemFieldType::Integer:
        case MemFieldType::Word:
        case MemFieldType::AutoInc:
        case MemFieldType::Largeint:
        case MemFieldType::LongWord:
        case MemFieldType::Shortint:
        case MemFieldType::Byte:
            return true;
        default:
            return false;
    }
}

// The casts wrap out-of-range values, so 300 stored as Byte becomes 44. Integer, AutoInc and any
// other code fall to the 4-byte default.
QByteArray StoreWholeNumber(MemFieldType type, qint64 v) {
    switch (type) {
        case MemFieldType::Smallint:
            return Store<qint16>(static_cast<qint16>(v));
        case MemFieldType::Word:
            return Store<quint16>(static_cast<quint16>(v));
        case MemFieldType::Largeint:
            return Store<qint64>(v);
        case MemFieldType::LongWord:
            return Store<quint32>(static_cast<quint32>(v));
        case MemFieldType::Shortint:
            return Store<qint8>(static_cast<qint8>(v));
        case MemFieldType::Byte:
            return Store<quint8>(static_cast<quint8>(v));
        default:
            return Store<qint32>(static_cast<qint32>(v));
    }
}

// Unsigned types load without sign extension, so -1 stored as Word reads back as 65535.
qint64 LoadWholeNumber(MemFieldType type, const QByteArray& b) {
    switch (type) {
        case MemFieldType::Smallint:
            return Load<qint16>(b);
        case MemFieldType::Word:
            return Load<quint16>(b);
        case MemFieldType::Largeint:
            return Load<qint64>(b);
        case MemFieldType::LongWord:
            return Load<quint32>(b);
        case MemFieldType::Shortint:
            return Load<qint8>(b);
        case MemFieldType::Byte:
            return Load<quint8>(b);
        default:
            return Load<qint32>(b);
    }
}

QDateTime AsDateTimeVariant(const QVariant& value) {
    // Lets Date and DateTime columns take either a QDate, read as midnight, or a QDateTime.
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    return value.toDateTime();
}

}  // namespace

QByteArray CutStoredText(MemFieldType type, int size, QByteArray stored) {
    if (type == MemFieldType::WideString) {
        qsizetype chars = stored.size() / 2;
        for (qsizetype i = 0; i < chars; ++i) {
            // Once a zero character is found, the bound shrinks to its index and the loop ends, so
            // this finds the first zero pair.
            if (stored[2 * i] == 0 && stored[2 * i + 1] == 0) chars = i;
        }
        // The cut counts characters, so an odd trailing byte is dropped. For example, 7 bytes with
        // size 2 keep 4.
        stored.truncate(2 * std::min<qsizetype>(chars, size));
        return stored;
    }
    const qsizetype zero = stored.indexOf('\0');
    if (zero >= 0) stored.truncate(zero);
    if (stored.size() > size) stored.truncate(size);
    return stored;
}

QVariant VariantOfMemValue(MemFieldType type, const QByteArray& b) {
    if (IsWholeNumber(type)) return LoadWholeNumber(type, b);
    switch (type) {
        case MemFieldType::String:
        case MemFieldType::Guid:
            return FromCp1252(b);
        case MemFieldType::WideString:
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
        case MemFieldType::Boolean:
            // Boolean is two bytes, and any nonzero value reads as true.
            return Load<qint16>(b) != 0;
        case MemFieldType::Float:
        case MemFieldType::Currency:
            return Load<double>(b);
        case MemFieldType::Date:
            return DateOfDayNumber(Load<qint32>(b));
        case MemFieldType::Time:
            return TimeOfMs(Load<qint32>(b));
        case MemFieldType::DateTime:
            return DateTimeOfTimestamp(Load<double>(b));
        default:
            return b;
    }
}

MemValue MemValueOfVariant(const MemColumn& column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    const MemFieldType type = column.type;
    if (IsWholeNumber(type)) {
        bool ok = false;
        const qint64 v = value.toLongLong(&ok);
        // Text that is not a number, such as "abc", gives null rather than 0.
        if (!ok) return std::nullopt;
        return StoreWholeNumber(type, v);
    }
    switch (type) {
        case MemFieldType::String:
        case MemFieldType::Guid: {
            const QByteArray text =
                value.typeId() == QMetaType::QByteArray ? value.toByteArray() : ToCp1252(value.toString());
            return CutStoredText(type, column.size, text);
        }
        case MemFieldType::WideString: {
            const QString text = value.toString();
            return CutStoredText(type, column.size,
                                 QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        }
        case MemFieldType::Boolean:
            // True is stored as -1, and reading treats any nonzero value as true.
            return Store<qint16>(value.toBool() ? -1 : 0);
        case MemFieldType::Float:
        case MemFieldType::Currency: {
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (!ok) return std::nullopt;
            return Store<double>(v);
        }
        case MemFieldType::Date: {
            const QDate date = AsDateTimeVariant(value).date();
            if (!date.isValid()) return std::nullopt;
            // A QDateTime is accepted with its time dropped, and an invalid date gives null.
            return Store<qint32>(static_cast<qint32>(DayNumberOf(date)));
        }
        case MemFieldType::Time: {
            const QTime time = value.toTime();
            if (!time.isValid()) return std::nullopt;
            return Store<qint32>(MsOfTime(time));
        }
        case MemFieldType::DateTime: {
            const QDateTime stamp = AsDateTimeVariant(value);
            if (!stamp.isValid()) return std::nullopt;
            return Store<double>(TimestampOf(stamp));
        }
        default: {
            QByteArray bytes =
                value.typeId() == QMetaType::QString ? ToCp1252(value.toString()) : value.toByteArray();
            const int width = FixedWidthOf(type);
            if (EncodingOf(type) == MemEncoding::Fixed && width > 0) bytes.resize(width, '\0');
            return bytes;
        }
    }
}

}  // namespace tarvolaqb

/*
 * Decodes single values from a cached table stream that CachedTableParser has already checked and
 * indexed, and names its column type numbers. Value finds a row's record through the block
 * geometry the parser stored and checks the record's null flag for the column's descriptor. It
 * then either takes the row's text from the separate-string slices, or reads the fixed field at
 * the descriptor's offset according to its SQL type. Texts are views into the table's own stream;
 * CachedValue converts them and the numbers to Qt types only when asked.
 */
#include "store/CachedTable.h"

#include <cmath>
#include <cstring>

#include "core/Cp1252.h"
#include "store/DayNumber.h"

namespace tarvolaqb {

namespace {

// memcpy reads sizeof(T) bytes from any address, so fields at odd offsets inside a record need no
// alignment.
template <typename T>
T Load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Returns a shorter view of the same bytes, not a copy; text that is all blanks becomes an empty
// view.
QByteArrayView TrimRight(QByteArrayView text) {
    qsizetype size = text.size();
    while (size > 0 && text[size - 1] == ' ') --size;
    return text.first(size);
}

}  // namespace

// Through the fixed quint8 underlying type, any number not listed reaches the final Unknown.
QString CachedFieldTypeName(int type) {
    switch (static_cast<CachedFieldType>(type)) {
        case CachedFieldType::String:
            return QStringLiteral("String");
        case CachedFieldType::Smallint:
            return QStringLiteral("Smallint");
        case CachedFieldType::Integer:
            return QStringLiteral("Integer");
        case CachedFieldType::Boolean:
            return QStringLiteral("Boolean");
        case CachedFieldType::Float:
            return QStringLiteral("Float");
        case CachedFieldType::BCD:
            return QStringLiteral("BCD");
        case CachedFieldType::Date:
            return QStringLiteral("Date");
        case CachedFieldType::Time:
            return QStringLiteral("Time");
        case CachedFieldType::DateTime:
            return QStringLiteral("DateTime");
        case CachedFieldType::Bytes:
            return QStringLiteral("Bytes");
        case CachedFieldType::Blob:
            return QStringLiteral("Blob");
        case CachedFieldType::Memo:
            return QStringLiteral("Memo");
        case CachedFieldType::WideString:
            return QStringLiteral("WideString");
        case CachedFieldType::Largeint:
            return QStringLiteral("Largeint");
        case CachedFieldType::Guid:
            return QStringLiteral("Guid");
        case CachedFieldType::WideMemo:
            return QStringLiteral("WideMemo");
    }
    return QStringLiteral("Unknown");
}

QString CachedValue::Text() const {
    return FromCp1252(text.data(), text.size());
}

QVariant CachedValue::ToVariant() const {
    switch (kind) {
        case Kind::Text:
            return Text();
        case Kind::Integer:
            // Scale 0 stays an integer. For example, 12345 with scale -2 becomes 12345 / 100 =
            // 123.45, and scale 3 multiplies by 1000.
            if (scale == 0) return integer;
            // Dividing by a power of ten gives the nearest double (123.45, not 123.45000000000002).
            return scale < 0 ? static_cast<double>(integer) / std::pow(10.0, -scale)
                             : static_cast<double>(integer) * std::pow(10.0, scale);
        case Kind::Double:
            return number;
        case Kind::Date:
            return DateOfDayNumber(integer);
        case Kind::Time:
            return TimeOfMs(integer);
        case Kind::Timestamp:
            return DateTimeOfTimestamp(number);
        // Blob and array identifiers carry no usable value here, so they convert like nulls.
        case Kind::Null:
        case Kind::Identifier:
            break;
    }
    return {};
}

int CachedTable::ColumnIndex(const QString& name) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

CachedValue CachedTable::Value(int row, int column) const {
    // at() throws std::out_of_range for a bad row or column. position is the record's slot in the
    // cache, not the visible row number, because deleted rows were skipped when rows_ was built.
    const qint64 position = rows_.at(row);
    const CachedColumn& c = columns_.at(column);
    const CachedFieldDescriptor& d = descriptors_[c.descriptor];
    // Records never straddle blocks. With blockSize 1000 and recordSize 300 there are 3 rows per
    // block, so position 7 lies in block 2 at record 1, at blocksStart + 2000 + 300.
    const char* record = stream_.constData() + blocksStart_ + (position / rowsPerBlock_) * blockSize_ +
                         (position % rowsPerBlock_) * recordSize_;
    CachedValue value;
    // Byte 0 of a record holds its status; byte 1 + n is the null flag of descriptor n, and the
    // value 1 means null.
    if (record[1 + c.descriptor] == 1) return value;
    if (d.separateString) {
        // With 10 cached rows, string index 2 at position 4 is slice 2 × 10 + 4 = 24.
        const Slice slice = strings_[d.stringIndex * cachedRows_ + position];
        value.kind = CachedValue::Kind::Text;
        value.text = TrimRight(QByteArrayView(stream_.constData() + slice.offset, slice.size));
        return value;
    }
    // The parser refuses offsets below 5 and fields running past recordSize, so this pointer stays
    // inside the record.
    const char* at = record + d.dataOffset - 5;
    // Scale is copied for every type, but only Integer values use it; the Float-typed Bigint
    // branch resets it because its double is already scaled.
    value.scale = d.scale;
    switch (d.sqlType) {
        case SqlType::Varchar:
        case SqlType::Char: {
            // Fixed-width text ends at the first NUL byte, or fills all dataSize bytes when there
            // is none; the padding blanks are then trimmed.
            const void* zero = std::memchr(at, 0, d.dataSize);
            const qsizetype size = zero ? static_cast<const char*>(zero) - at : d.dataSize;
            value.kind = CachedValue::Kind::Text;
            value.text = TrimRight(QByteArrayView(at, size));
            break;
        }
        case SqlType::Double:
            value.kind = CachedValue::Kind::Double;
            value.number = Load<double>(at);
            break;
        case SqlType::Float:
            value.kind = CachedValue::Kind::Double;
            value.number = Load<float>(at);
            break;
        case SqlType::Integer:
            value.kind = CachedValue::Kind::Integer;
            value.integer = Load<qint32>(at);
            break;
        case SqlType::Smallint:
            value.kind = CachedValue::Kind::Integer;
            value.integer = Load<qint16>(at);
            break;
        case SqlType::Bigint:
            // A column typed Float carries the already scaled value as a double.
            if (c.type == static_cast<int>(CachedFieldType::Float)) {
                value.kind = CachedValue::Kind::Double;
                value.number = Load<double>(at);
                value.scale = 0;
            } else {
                value.kind = CachedValue::Kind::Integer;
                value.integer = Load<qint64>(at);
            }
            break;
        case SqlType::Timestamp:
            value.kind = CachedValue::Kind::Timestamp;
            value.number = Load<double>(at);
            break;
        case SqlType::Date:
            value.kind = CachedValue::Kind::Date;
            value.integer = Load<qint32>(at);
            break;
        case SqlType::Time:
            value.kind = CachedValue::Kind::Time;
            value.integer = Load<qint32>(at);
            break;
        // Only the 64-bit identifier is read from the row, so IsNull reports this value as null.
        case SqlType::Blob:
        case SqlType::Array:
            value.kind = CachedValue::Kind::Identifier;
            value.integer = Load<qint64>(at);
            break;
        default:
            break;  // a type no batch carries: null
    }
    return value;
}

}  // namespace tarvolaqb

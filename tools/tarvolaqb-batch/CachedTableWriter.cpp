/*
 * Writes a table as a cached table stream: a marker and version, then three column descriptor
 * lists, then the row data in fixed-size blocks, then the separate string section and a row map.
 * WriteCachedTable first lays out the record, giving each inline column an offset and each
 * separate text column a string index, and that one layout feeds both the descriptors and the
 * records. FieldTypeOf, DefinitionSize and CheckWidthOf derive per-column numbers from the SQL
 * type, while ValueBytes and ScaledInteger turn each QVariant into the bytes of its slot.
 */
#include "CachedTableWriter.h"

#include <QRegularExpression>

#include "core/Cp1252.h"
#include "core/LinkError.h"
#include "store/ByteWriter.h"
#include "store/CachedTable.h"
#include "store/DayNumber.h"

namespace tarvolaqb {

namespace {

bool IsText(const WriterColumn& c) {
    return c.sqlType == SqlType::Varchar || c.sqlType == SqlType::Char;
}
bool IsBlobSlot(const WriterColumn& c) {
    return c.sqlType == SqlType::Blob;
}

// Bytes of a value in a block record.
int ValueWidth(const WriterColumn& c) {
    // Text takes its full declared length inline; every type not listed, including TIMESTAMP,
    // DOUBLE, BIGINT, BLOB and ARRAY, takes 8 bytes.
    switch (c.sqlType) {
        case SqlType::Varchar:
        case SqlType::Char:
            return c.length;
        case SqlType::Smallint:
            return 2;
        case SqlType::Integer:
        case SqlType::Float:
        case SqlType::Date:
        case SqlType::Time:
            return 4;
        default:
            return 8;
    }
}

// Text is written as a 32-bit length followed by the bytes, with no terminator.
void WriteText(ByteWriter& w, const QByteArray& text) {
    w.I32(static_cast<qint32>(text.size())).Bytes(text);
}

QByteArray TextOf(const WriterColumn& c, const QVariant& value) {
    // The text is encoded to CP1252 first and then cut to the column length in bytes; inline text
    // is padded to exactly that length, with spaces for CHAR and NUL bytes for VARCHAR, while
    // separate text keeps its own length. Example: "ab" in CHAR(4) gives "ab  ".
    QByteArray text = ToCp1252(value.toString()).left(c.length);
    if (!c.separate) text.resize(c.length, c.sqlType == SqlType::Char ? ' ' : '\0');
    return text;
}

[[noreturn]] void BadValue(const WriterColumn& c, const QVariant& value) {
    throw LinkError(QStringLiteral("Column %1 cannot hold the value %2").arg(c.name, value.toString()));
}

// The value's bytes for its place in a block record.
QByteArray ValueBytes(const WriterColumn& c, const QVariant& value, qint64 identifier) {
    ByteWriter w;
    switch (c.sqlType) {
        case SqlType::Varchar:
        case SqlType::Char:
            // Text returns at once because TextOf has already sized it to the slot.
            return TextOf(c, value);
        case SqlType::Double:
            w.F64(value.toDouble());
            break;
        case SqlType::Float:
            w.Put<float>(value.toFloat());
            break;
        case SqlType::Smallint:
            w.I16(static_cast<qint16>(ScaledInteger(value, c.scale)));
            break;
        case SqlType::Integer:
            w.I32(static_cast<qint32>(ScaledInteger(value, c.scale)));
            break;
        case SqlType::Bigint:
            // A BIGINT whose field type is set to Float stores the double itself rather than a
            // scaled integer.
            if (c.fieldType == static_cast<int>(CachedFieldType::Float)) {
                w.F64(value.toDouble());
            } else {
                w.I64(ScaledInteger(value, c.scale));
            }
            break;
        case SqlType::Timestamp: {
            // A QDateTime is used as it is; otherwise the text form is parsed as ISO 8601 with
            // milliseconds, and a value that neither reading accepts throws.
            QDateTime stamp = value.toDateTime();
            if (!stamp.isValid()) stamp = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
            if (!stamp.isValid()) BadValue(c, value);
            w.F64(TimestampOf(stamp));
            break;
        }
        case SqlType::Date: {
            // Only a real QDate is taken directly; any other value, such as text from JSON, is
            // parsed as an ISO date, and an impossible day such as the 30th of February throws.
            const QDate date = value.typeId() == QMetaType::QDate
                                   ? value.toDate()
                                   : QDate::fromString(value.toString(), Qt::ISODate);
            if (!date.isValid()) BadValue(c, value);
            w.I32(static_cast<qint32>(DayNumberOf(date)));
            break;
        }
        case SqlType::Time: {
            const QTime time = value.typeId() == QMetaType::QTime
                                   ? value.toTime()
                                   : QTime::fromString(value.toString(), Qt::ISODateWithMs);
            if (!time.isValid()) BadValue(c, value);
            w.I32(MsOfTime(time));
            break;
        }
        // BLOB, ARRAY and any unknown SQL type store the row's identifier instead of the value;
        // the caller passes the record's position plus one.
        default:
            w.I64(identifier);
            break;
    }
    return w.Data();
}

}  // namespace

// A column's own fieldType wins. Otherwise integer types with a non-zero scale become BCD, a BLOB
// with sub type 1 becomes Memo, and ARRAY or an unknown type becomes Bytes.
int FieldTypeOf(const WriterColumn& c) {
    if (c.fieldType != 0) return c.fieldType;
    const bool scaled = c.scale != 0;
    switch (c.sqlType) {
        case SqlType::Varchar:
        case SqlType::Char:
            return int(CachedFieldType::String);
        case SqlType::Smallint:
            return int(scaled ? CachedFieldType::BCD : CachedFieldType::Smallint);
        case SqlType::Integer:
            return int(scaled ? CachedFieldType::BCD : CachedFieldType::Integer);
        case SqlType::Bigint:
            return int(scaled ? CachedFieldType::BCD : CachedFieldType::Largeint);
        case SqlType::Double:
        case SqlType::Float:
            return int(CachedFieldType::Float);
        case SqlType::Date:
            return int(CachedFieldType::Date);
        case SqlType::Time:
            return int(CachedFieldType::Time);
        case SqlType::Timestamp:
            return int(CachedFieldType::DateTime);
        case SqlType::Blob:
            return int(c.subType == 1 ? CachedFieldType::Memo : CachedFieldType::Blob);
        default:
            return int(CachedFieldType::Bytes);
    }
}

namespace {

// BCD definitions record the number of decimal places, the negated scale, so scale -2 gives 2;
// strings give their length and blob-like types give 8.
qint32 DefinitionSize(const WriterColumn& c) {
    switch (static_cast<CachedFieldType>(FieldTypeOf(c))) {
        case CachedFieldType::String:
        case CachedFieldType::WideString:
            return c.length;
        case CachedFieldType::Guid:
            return 38;
        case CachedFieldType::BCD:
            return -c.scale;
        case CachedFieldType::Blob:
        case CachedFieldType::Memo:
        case CachedFieldType::Bytes:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

// The width follows the field type, not the SQL type: a string counts one byte more than its
// length (VARCHAR(10) gives 11), a wide string 2 × (length + 1), and blobs and memos 0.
qint32 CheckWidthOf(const WriterColumn& c) {
    switch (static_cast<CachedFieldType>(FieldTypeOf(c))) {
        case CachedFieldType::String:
            return c.length + 1;
        case CachedFieldType::WideString:
            return 2 * (c.length + 1);
        case CachedFieldType::Guid:
            return 39;
        case CachedFieldType::Smallint:
        case CachedFieldType::Boolean:
            return 2;
        case CachedFieldType::Integer:
        case CachedFieldType::Date:
        case CachedFieldType::Time:
            return 4;
        case CachedFieldType::Blob:
        case CachedFieldType::Memo:
        case CachedFieldType::WideMemo:
            return 0;
        default:
            return 8;
    }
}

// A double is first printed with two more places than the scale needs, so it can be rounded half
// away from zero; a text is taken as written and may not lose any non-zero digit.
qint64 ScaledInteger(const QVariant& value, int scale) {
    QString text = value.typeId() == QMetaType::Double
                       ? QString::number(value.toDouble(), 'f', std::max(0, -scale) + 2)
                       : value.toString().trimmed();
    // Accepts an optional sign, digits and an optional fraction, with no exponent or separators;
    // at least one side of the point must have digits.
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = decimal.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        throw LinkError(QStringLiteral("Not a number: %1").arg(text));
    }
    const int places = std::max(0, -scale);
    QString fraction = m.captured(3);
    // A double is written with two spare places; a text must not need rounding.
    const QString dropped = fraction.mid(places);
    // Example: text "1.234" at scale -2 drops "4" and throws, while "1.230" drops only "0" and
    // passes.
    if (value.typeId() != QMetaType::Double &&
        dropped.contains(QRegularExpression(QStringLiteral("[1-9]")))) {
        throw LinkError(QStringLiteral("%1 has more than %2 decimal places").arg(text).arg(places));
    }
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));
    const bool negative = m.captured(1) == QLatin1String("-");
    const QString digits = m.captured(2) + fraction;
    // The digits are empty only for a text such as ".0" at scale 0, which counts as zero without
    // parsing; otherwise the sign is put back and toLongLong reports any overflow.
    bool ok = digits.isEmpty();
    qint64 result = digits.isEmpty() ? 0 : (m.captured(1) + digits).toLongLong(&ok);
    if (!ok) throw LinkError(QStringLiteral("Out of range: %1").arg(text));
    // Doubles round on the first dropped digit: 1.005 prints as "1.0050" at scale -2, drops "50",
    // gives 100 and rounds up to 101; at scale 0, -1.5 gives -1 and rounds to -2.
    if (value.typeId() == QMetaType::Double && dropped.left(1) >= QLatin1String("5"))
        result += negative ? -1 : 1;
    return result;
}

QByteArray WriteCachedTable(const WriterTable& table) {
    const auto& columns = table.columns;
    const int n = static_cast<int>(columns.size());
    // offsets hold each inline column's position as written in the descriptor, 5 more than its
    // byte index in the record; stringIndex stays -1 for inline columns.
    std::vector<qint32> offsets(n, 0), stringIndex(n, -1);
    // A record starts with one status byte and one null flag per column, then the inline values in
    // column order. Example: INTEGER then VARCHAR(10), neither separate, give offsets 8 and 12 and
    // a record size of 17.
    qint32 recordSize = 1 + n;
    int stringColumns = 0, blobSlots = 0;
    for (int i = 0; i < n; ++i) {
        if (IsText(columns[i]) && columns[i].separate) {
            stringIndex[i] = stringColumns++;
        } else {
            offsets[i] = recordSize + 5;
            recordSize += ValueWidth(columns[i]);
        }
        if (IsBlobSlot(columns[i])) ++blobSlots;
    }
    // Each BLOB column also reserves 4 bytes at the end of the record, on top of its 8-byte inline
    // slot.
    recordSize += 4 * blobSlots;

    ByteWriter w;
    // The header holds the marker text and the table version, then the writer name as
    // length-prefixed text.
    w.Bytes("FIB$DATASET").I32(table.version);
    WriteText(w, "tarvolaqb-batch");
    // n ends this line and also opens each of the three descriptor lists that follow.
    w.I32(table.rowsPerBlock).I32(recordSize + 16).I32(0).I32(recordSize).I32(stringColumns).I32(n);
    w.I32(n);
    for (int i = 0; i < n; ++i) {
        w.I32(DefinitionSize(columns[i])).I8(static_cast<qint8>(FieldTypeOf(columns[i]))).I32(i + 1);
        WriteText(w, ToCp1252(columns[i].name));
    }
    w.I32(n);
    for (int i = 0; i < n; ++i) {
        const WriterColumn& c = columns[i];
        // The second list gives each column's SQL view: type, scale, nullability, width, record
        // offset, whether it is separate and its string index, then the relation, the column name
        // and an empty text.
        w.I16(static_cast<qint16>(c.sqlType)).I16(static_cast<qint16>(c.scale)).I8(c.nullable ? 1 : 0);
        w.I16(static_cast<qint16>(IsText(c) ? c.length : ValueWidth(c))).I32(offsets[i]);
        w.I8(0).I8(stringIndex[i] >= 0 ? 1 : 0).I32(stringIndex[i]).I8(0).I16(static_cast<qint16>(c.subType));
        WriteText(w, ToCp1252(table.relation));
        WriteText(w, ToCp1252(c.name));
        WriteText(w, QByteArray());
    }
    w.I32(n);
    // The third list pairs each column's check width with its field type.
    for (const WriterColumn& c : columns) w.I32(CheckWidthOf(c)).I8(static_cast<qint8>(FieldTypeOf(c)));

    // Cache order: live rows then deleted ones; reversed when a row map puts them right.
    std::vector<std::pair<const std::vector<QVariant>*, quint8>> cached;
    for (const auto& row : table.rows) cached.emplace_back(&row, 0);
    for (const auto& row : table.deletedRows) cached.emplace_back(&row, 3);
    // Reversing puts the deleted rows first and the live rows after them in reverse order; the row
    // map at the end lists positions from count down to 1.
    if (table.rowMap) std::reverse(cached.begin(), cached.end());
    const qint32 count = static_cast<qint32>(cached.size());
    // Rows per block below 1 count as 1, so the block count never divides by zero. Example: 5 rows
    // at 2 per block give 3 blocks and 6 records, the last one all zero.
    const qint32 perBlock = std::max(1, table.rowsPerBlock);
    const qint32 blockSize = perBlock * recordSize + table.blockSlack;
    const qint32 blocks = (count + perBlock - 1) / perBlock;

    w.I32(count).I32(static_cast<qint32>(table.deletedRows.size()));
    // The upper half of the string column count carries nothing; fill it to prove a reader ignores it.
    w.I32(blocks).I32(blockSize).I32(recordSize + 16).I32(0x5a5a0000 | stringColumns).I8(0).I32(count);
    // Every block is written full: positions past the last row get a zeroed record, and each block
    // is followed by blockSlack zero bytes.
    for (qint32 p = 0; p < blocks * perBlock; ++p) {
        QByteArray record(recordSize, '\0');
        if (p < count) {
            const std::vector<QVariant>& row = *cached[p].first;
            // Byte 0 holds the status, 0 for live and 3 for deleted; a missing trailing value
            // counts as null, marked by a 1 in the column's null byte with its slot left zero.
            record[0] = static_cast<char>(cached[p].second);
            for (int i = 0; i < n; ++i) {
                const QVariant value = i < static_cast<int>(row.size()) ? row[i] : QVariant();
                if (value.isNull()) {
                    record[1 + i] = 1;
                } else if (stringIndex[i] < 0) {
                    record.replace(offsets[i] - 5, ValueWidth(columns[i]),
                                   ValueBytes(columns[i], value, p + 1));
                }
            }
        }
        w.Bytes(record);
        if ((p + 1) % perBlock == 0) w.Zeros(table.blockSlack);
    }
    // Each string column gets a pair of zero 32-bit words ahead of all the string texts.
    for (int s = 0; s < stringColumns; ++s) w.I32(0).I32(0);
    // Strings are grouped by column and within a column follow the cache order, one entry for
    // every cached row; a null writes an empty text.
    for (int i = 0; i < n; ++i) {
        if (stringIndex[i] < 0) continue;
        for (const auto& entry : cached) {
            const QVariant value = i < static_cast<int>(entry.first->size()) ? (*entry.first)[i] : QVariant();
            WriteText(w, value.isNull() ? QByteArray() : TextOf(columns[i], value));
        }
    }
    // The map count is 0 without a row map; with one, 3 rows write 3, 2, 1.
    w.I32(table.rowMap ? count : 0);
    if (table.rowMap) {
        for (qint32 k = 0; k < count; ++k) w.I32(count - k);
    }
    return w.Data();
}

}  // namespace tarvolaqb

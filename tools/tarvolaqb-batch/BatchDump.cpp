/*
 * Renders batch files and memory-table files as JSON text built by hand, so that scaled integers,
 * 64-bit numbers and dates keep their exact form. DumpBatchFile reads the batch's tables and, for
 * each non-empty stream, parses it as a cached table and writes its columns and rows through
 * CachedValueJson. DumpMemTableFile reads a memory-table header and then its records, turning each
 * value into JSON by its column's type code in MemValueJson. A blob value that parses as a memory
 * table is shown nested, which makes DumpMemTableBytes and MemValueJson call each other.
 */
#include "BatchDump.h"

#include <QStringList>
#include <cstring>
#include <limits>

#include "JsonText.h"
#include "core/Cp1252.h"
#include "core/LinkError.h"
#include "store/BatchTableSet.h"
#include "store/CachedTable.h"
#include "store/DayNumber.h"
#include "store/MemFileFormat.h"
#include "store/MemValueConvert.h"
#include "store/WholeFile.h"

namespace tarvolaqb {

namespace {

QString Quoted(const QString& text) {
    return JsonString(text);
}

// Invalid dates, times and stamps, null ones included, print as JSON null rather than as an empty
// string.
QString DateText(const QDate& date) {
    return date.isValid() ? Quoted(date.toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("null");
}
QString TimeText(const QTime& time) {
    return time.isValid() ? Quoted(time.toString(QStringLiteral("HH:mm:ss.zzz"))) : QStringLiteral("null");
}
QString DateTimeText(const QDateTime& stamp) {
    return stamp.isValid() ? Quoted(stamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))
                           : QStringLiteral("null");
}

// Integers carry their scale, so JsonScaled prints them exactly: integer 12345 with scale -2 gives
// 123.45. Null and identifier values both print as null, so blob contents are not shown.
QString CachedValueJson(const CachedValue& v) {
    switch (v.kind) {
        case CachedValue::Kind::Text:
            return Quoted(v.Text());
        case CachedValue::Kind::Integer:
            return JsonScaled(v.integer, v.scale);
        case CachedValue::Kind::Double:
            return JsonDouble(v.number);
        case CachedValue::Kind::Date:
            return DateText(v.ToVariant().toDate());
        case CachedValue::Kind::Time:
            return TimeText(v.ToVariant().toTime());
        case CachedValue::Kind::Timestamp:
            return DateTimeText(v.ToVariant().toDateTime());
        case CachedValue::Kind::Null:
        case CachedValue::Kind::Identifier:
            break;
    }
    return QStringLiteral("null");
}

QString TableJson(const BatchTable& batchTable) {
    // The stream is parsed with kBatchLoaderName; a stream that cannot be read throws and ends the
    // whole dump.
    const CachedTable table = CachedTable::Read(batchTable.stream, kBatchLoaderName);
    QStringList columns, rows, keys;
    for (const CachedColumn& column : table.Columns()) {
        // Each column's quoted key and colon are built once here and reused for every row.
        keys << Quoted(column.name) + QLatin1Char(':');
        columns << QStringLiteral("{\"name\":%1,\"type\":%2}")
                       .arg(Quoted(column.name), Quoted(CachedFieldTypeName(column.type)));
    }
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList values;
        // Rows are objects keyed by column name, so a name that appears twice gives a duplicate
        // key in the output.
        for (int column = 0; column < static_cast<int>(keys.size()); ++column) {
            values << keys[column] + CachedValueJson(table.Value(row, column));
        }
        rows << QLatin1Char('{') + values.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // "bytes" is the stream's size as stored, not a figure derived from its rows.
    return QStringLiteral("{\"name\":%1,\"bytes\":%2,\"columns\":[%3],\"rows\":[%4]}")
        .arg(Quoted(batchTable.name))
        .arg(batchTable.stream.size())
        .arg(columns.join(QLatin1Char(',')), rows.join(QStringLiteral(",\n")));
}

QString Hex(const QByteArray& bytes) {
    return QStringLiteral("{\"hex\":\"%1\"}").arg(QString::fromLatin1(bytes.toHex()));
}

QString DumpMemTableBytes(const QByteArray& bytes);

// Type codes outside 1 to 29 and blob-encoded types are shown as hex, unless the bytes start with
// "Ver" and parse as a memory table; a failed parse falls back to hex rather than throwing.
QString MemValueJson(qint16 code, const MemValue& value) {
    if (!value) return QStringLiteral("null");
    const auto type = static_cast<MemFieldType>(code);
    if (code < 1 || code > 29 || EncodingOf(type) == MemEncoding::Blob) {
        // A memory table kept in a blob (the result file's rejected rows) is shown as a table.
        if (value->startsWith("Ver")) {
            try {
                return QStringLiteral("{\"table\":") + DumpMemTableBytes(*value) + QLatin1Char('}');
            } catch (const LinkError&) {
            }
        }
        return Hex(*value);
    }
    switch (type) {
        // BCD, FMTBcd and TimeStamp values are printed as raw hex, not converted.
        case MemFieldType::BCD:
        case MemFieldType::FMTBcd:
        case MemFieldType::TimeStamp:
            return Hex(*value);
        case MemFieldType::String:
        case MemFieldType::Guid:
        case MemFieldType::WideString:
            return Quoted(
                VariantOfMemValue(type, CutStoredText(type, std::numeric_limits<int>::max(), *value))
                    .toString());
        case MemFieldType::Boolean:
            return VariantOfMemValue(type, *value).toBool() ? "true" : "false";
        case MemFieldType::Float:
        case MemFieldType::Currency:
            return JsonDouble(VariantOfMemValue(type, *value).toDouble());
        case MemFieldType::Extended: {
            // Zero-initialised, so a value shorter than 10 bytes leaves the rest of the number
            // zero; at most 10 bytes are copied.
            long double number = 0;  // the x87 80-bit form, as on the machines that write it
            std::memcpy(&number, value->constData(), std::min<size_t>(10, value->size()));
            return JsonDouble(static_cast<double>(number));
        }
        case MemFieldType::Date:
            return DateText(VariantOfMemValue(type, *value).toDate());
        case MemFieldType::Time:
            return TimeText(VariantOfMemValue(type, *value).toTime());
        case MemFieldType::DateTime:
            return DateTimeText(VariantOfMemValue(type, *value).toDateTime());
        // Every other type is read as an integer and printed in full with QString::number.
        default:
            return QString::number(VariantOfMemValue(type, *value).toLongLong());
    }
}

}  // namespace

// Empty streams are left out, so the list holds only tables with data.
QString DumpBatchFile(const QString& path) {
    QStringList tables;
    for (const BatchTable& table : ReadBatchFile(path)) {
        if (!table.stream.isEmpty()) tables << TableJson(table);
    }
    return QStringLiteral("{\"tables\":[\n%1]}").arg(tables.join(QStringLiteral(",\n")));
}

QString DumpMemTableFile(const QString& path) {
    return DumpMemTableBytes(ReadWholeFile(path));
}

namespace {

// A header that cannot be read becomes an empty default header, so the columns list comes out
// empty.
QString DumpMemTableBytes(const QByteArray& bytes) {
    ByteReader reader(bytes);
    const MemFileHeader header = ReadMemFileHeader(reader).value_or(MemFileHeader{});
    QStringList columns, records;
    for (const MemFileColumn& column : header.columns) {
        columns << QStringLiteral("{\"name\":%1,\"type_code\":%2,\"size\":%3}")
                       .arg(Quoted(column.name))
                       .arg(column.typeCode)
                       .arg(column.declaredSize);
    }
    // The callback pairs each value with the header column of the same index; the header's version
    // is printed with JsonDouble.
    ReadMemFileRecords(reader, header, [&](std::vector<MemValue>& values) {
        QStringList fields;
        for (size_t i = 0; i < values.size(); ++i) {
            fields << Quoted(header.columns[i].name) + QLatin1Char(':') +
                          MemValueJson(header.columns[i].typeCode, values[i]);
        }
        records << QLatin1Char('{') + fields.join(QLatin1Char(',')) + QLatin1Char('}');
    });
    return QStringLiteral("{\"version\":%1,\"columns\":[%2],\"records\":[\n%3]}")
        .arg(JsonDouble(header.version), columns.join(QLatin1Char(',')), records.join(QStringLiteral(",\n")));
}

}  // namespace

}  // namespace tarvolaqb

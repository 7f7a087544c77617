/*
 * Decodes the memory-table file layout. ReadMemFileHeader reads an optional "Ver" header and the
 * column descriptors, then ReadMemFileRecords calls ReadMemFileRecord until the stream ends or a
 * record is cut short. Each descriptor's type code picks one of three encodings: fixed, text or
 * blob. The header version decides whether presence bytes come before values and how a text length
 * is counted. Values come back as raw stored bytes or null, and fitting them to a table's columns
 * is left to the caller.
 */
#include "store/MemFileFormat.h"

#include "core/Cp1252.h"

namespace tarvolaqb {

namespace {

// Versions at which the text layout changed.
constexpr double kPresenceByteForText = 1.85;
constexpr double kDeclaredTextSize = 1.905;

[[noreturn]] void InvalidFormat() {
    throw LinkError(QStringLiteral("Invalid stream format"));
}

// A length beyond the whole stream is taken as the stream's size, so the
// value then runs past the end and its record is dropped.
qint64 Clamped(qint64 length, const ByteReader& reader) {
    return std::min<qint64>(length, reader.Size());
}

// Takes the bytes only when all of them are there, so a short stream leaves the value unread and
// fails the record. A null out skips the bytes.
bool ReadBytes(ByteReader& reader, qint64 count, QByteArray* out) {
    if (!reader.CanRead(count)) return false;
    const QByteArrayView bytes = reader.Take(count);
    if (out) *out = bytes.toByteArray();
    return true;
}

bool ReadText(ByteReader& reader, double version, qint16 code, MemValue& value) {
    const qint64 charSize = code == static_cast<qint16>(MemFieldType::WideString) ? 2 : 1;
    value.reset();
    if (version >= kPresenceByteForText) {
        if (!reader.CanRead(1)) return false;
        // A presence byte other than 1 means null, and no length or characters follow it.
        if (reader.ReadI8() != 1) return true;
        if (!reader.CanRead(4)) return false;
        const qint64 count = reader.ReadI32();
        if (count < 0) return false;
        QByteArray bytes;
        // Lengths count characters. For example, a WideString count of 5 reads 10 bytes, and any
        // other text type reads 5.
        if (!ReadBytes(reader, Clamped(count * charSize, reader), &bytes)) return false;
        value = std::move(bytes);
        return true;
    }
    // Before 1.85 a text value is a length S with no presence byte; it is
    // present when S > 1.
    if (!reader.CanRead(4)) return false;
    const qint64 length = reader.ReadI32();
    if (length < 0) return false;
    QByteArray bytes;
    // A narrow value always has its S bytes in the stream, so they are read even when S is 0 or 1
    // and then dropped below. A wide value has bytes only when S > 1: one leading byte that is
    // skipped, then S characters. For example, S = 3 skips 1 byte and reads 6.
    if (charSize == 1) {
        if (!ReadBytes(reader, Clamped(length, reader), &bytes)) return false;
    } else if (length > 1) {
        if (!ReadBytes(reader, 1, nullptr)) return false;
        if (!ReadBytes(reader, Clamped(length * 2, reader), &bytes)) return false;
    }
    if (length > 1) value = std::move(bytes);
    return true;
}

}  // namespace

std::optional<MemFileHeader> ReadMemFileHeader(ByteReader& reader) {
    if (reader.Remaining() < 3) return std::nullopt;
    MemFileHeader header;
    const qsizetype start = reader.Position();
    if (reader.Take(3) == QByteArrayView("Ver")) {
        // Any version read below 1 is raised to 1, so a stream with a "Ver" header always has a
        // version above 0 and can be told apart from one without it.
        header.version = std::max(reader.ReadDouble(), 1.0);
        if (!(header.version >= 1.0)) header.version = 1.0;  // NaN
    } else {
        reader.Seek(start);
    }
    const qint32 count = reader.ReadI32();
    for (qint32 i = 0; i < count; ++i) {
        MemFileColumn column;
        column.size = reader.ReadI32();
        column.typeCode = reader.ReadI16();
        const qint16 nameLength = reader.ReadI16();
        if (nameLength > 255 || nameLength < 0) InvalidFormat();
        QByteArrayView name = reader.Take(nameLength);
        // The stored length includes a zero terminator, which is dropped here. The name is then
        // also cut at any earlier zero.
        if (!name.isEmpty()) name.chop(1);
        const qsizetype zero = name.indexOf('\0');
        if (zero >= 0) name = name.first(zero);
        column.name = FromCp1252(name.data(), name.size());
        const MemEncoding encoding = EncodingOfTypeCode(column.typeCode);
        if (encoding == MemEncoding::Fixed && column.size < 0) InvalidFormat();
        column.declaredSize = column.size;
        // Before 1.905 a String column's size counted its terminator, so a stored 21 means 20
        // characters. A stored 0 stays 0 instead of becoming -1.
        if (encoding == MemEncoding::Text && column.typeCode == static_cast<qint16>(MemFieldType::String) &&
            header.version < kDeclaredTextSize) {
            column.declaredSize = static_cast<qint32>(std::max<qint64>(0, qint64(column.size) - 1));
        }
        header.columns.push_back(std::move(column));
    }
    return header;
}

bool ReadMemFileRecord(ByteReader& reader, const MemFileHeader& header, std::vector<MemValue>& values) {
    // The vector is reused across records, and each value is reset before it is read, so nothing
    // carries over from the previous record.
    values.resize(header.columns.size());
    for (size_t i = 0; i < header.columns.size(); ++i) {
        const MemFileColumn& column = header.columns[i];
        MemValue& value = values[i];
        value.reset();
        switch (EncodingOfTypeCode(column.typeCode)) {
            case MemEncoding::Fixed: {
                bool present = true;
                // Fixed values carry a presence byte only in a stream with a "Ver" header. The
                // width's bytes follow either way and are skipped when the value is absent.
                if (header.version > 0) {
                    if (!reader.CanRead(1)) return false;
                    present = reader.ReadI8() == 1;
                }
                QByteArray bytes;
                if (!ReadBytes(reader, column.size, present ? &bytes : nullptr)) return false;
                if (present) value = std::move(bytes);
                break;
            }
            case MemEncoding::Text:
                if (!ReadText(reader, header.version, column.typeCode, value)) return false;
                break;
            case MemEncoding::Blob: {
                if (!reader.CanRead(4)) return false;
                const qint64 length = reader.ReadI32();
                if (length < 0) return false;
                QByteArray bytes;
                if (!ReadBytes(reader, Clamped(length, reader), &bytes)) return false;
                // An empty blob reads as null, so null and empty cannot be told apart after a
                // load.
                if (length > 0) value = std::move(bytes);
                break;
            }
        }
    }
    return true;
}

void ReadMemFileRecords(ByteReader& reader, const MemFileHeader& header,
                        const std::function<void(std::vector<MemValue>&)>& record) {
    std::vector<MemValue> values;
    while (!reader.AtEnd()) {
        // A record that takes no bytes (no descriptors, or only zero-width
        // ones) would repeat for ever; such a stream holds no records.
        const qsizetype before = reader.Position();
        if (!ReadMemFileRecord(reader, header, values) || reader.Position() == before) return;
        // The callback gets the vector by reference and may move values out, since the next read
        // resets them anyway.
        record(values);
    }
}

}  // namespace tarvolaqb

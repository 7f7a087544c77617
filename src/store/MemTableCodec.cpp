// Saving and loading a memory table in the memory-table file layout.
#include <QIODevice>

#include "core/Cp1252.h"
#include "core/LinkError.h"
#include "store/ByteWriter.h"
#include "store/MemFileFormat.h"
#include "store/MemTable.h"
#include "store/MemValueConvert.h"
#include "store/WholeFile.h"

namespace tarvolaqb {

namespace {

// Writes one value in the layout the reader expects from a version 1.91 stream. Fixed and text
// values get a presence byte, while blobs get only a length.
void PutValue(ByteWriter& out, const MemColumn& column, const MemValue& value) {
    switch (EncodingOf(column.type)) {
        case MemEncoding::Fixed: {
            const int width = FixedWidthOf(column.type);
            out.I8(value ? 1 : 0);
            QByteArray bytes = value ? *value : QByteArray();
            // Exactly the type's width is written, zero-padded or cut, so a null still takes up
            // its width in zeros.
            bytes.resize(width, '\0');
            out.Bytes(bytes);
            break;
        }
        case MemEncoding::Text: {
            out.I8(value ? 1 : 0);
            if (!value) break;
            const int charSize = column.type == MemFieldType::WideString ? 2 : 1;
            const QByteArray text = CutStoredText(column.type, column.size, *value);
            // The length is in characters, so 10 bytes of WideString text write 5.
            out.I32(static_cast<qint32>(text.size() / charSize));
            out.Bytes(text);
            break;
        }
        case MemEncoding::Blob:
            // A null blob writes length 0, which reloads as null just like an empty blob.
            out.I32(value ? static_cast<qint32>(value->size()) : 0);
            if (value) out.Bytes(*value);
            break;
    }
}

// A value read under a file column's type, in the form of the table's column.
MemValue Adopt(const MemColumn& column, qint16 fileCode, MemValue value) {
    if (!value) return value;
    // A column whose type differs from the file's is converted through a QVariant. For example, a
    // file Integer 42 loaded into a String column becomes the text 42.
    if (fileCode != static_cast<qint16>(column.type)) {
        return MemValueOfVariant(column, VariantOfMemValue(static_cast<MemFieldType>(fileCode), *value));
    }
    // Same-type text is cut again to the table column's size, which may be smaller than the
    // file's.
    if (EncodingOf(column.type) == MemEncoding::Text) return CutStoredText(column.type, column.size, *value);
    // Booleans are normalised, so any nonzero stored value becomes the true form that
    // MemValueOfVariant writes.
    if (column.type == MemFieldType::Boolean)
        return MemValueOfVariant(column, VariantOfMemValue(column.type, *value));
    return value;
}

}  // namespace

void MemTable::SaveToStream(QIODevice& stream) {
    if (!open_) return;
    const QByteArray bytes = SaveToBytes();
    // A short write throws with the device's message.
    if (stream.write(bytes) != bytes.size()) throw LinkError(stream.errorString());
}

QByteArray MemTable::SaveToBytes() {
    if (!open_) return QByteArray();
    if (state_ != State::Browse) Post();
    ByteWriter out;
    out.Bytes("Ver");
    out.F64(kMemFileVersion);
    out.I32(ColumnCount());
    for (const MemColumn& column : columns_) {
        const MemEncoding encoding = EncodingOf(column.type);
        // The size field holds a text column's declared characters, a fixed type's width, or 0 for
        // a blob.
        out.I32(encoding == MemEncoding::Text    ? column.size
                : encoding == MemEncoding::Fixed ? FixedWidthOf(column.type)
                                                 : 0);
        out.I16(static_cast<qint16>(column.type));
        // The name is cut to 254 bytes so that, with its zero terminator counted in the length, it
        // never goes over the reader's limit of 255.
        const QByteArray name = ToCp1252(column.name).left(254);
        out.I16(static_cast<qint16>(name.size() + 1));
        out.Bytes(name).I8(0);
    }
    for (const Record& record : records_) {
        for (int i = 0; i < ColumnCount(); ++i) PutValue(out, columns_[i], record.values[i]);
    }
    return out.Data();
}

void MemTable::SaveToBinaryFile(const QString& path) {
    if (!open_) return;
    WriteWholeFile(path, SaveToBytes());
}

void MemTable::LoadFromStream(QIODevice& stream) {
    LoadFromBytes(stream.readAll());
}

void MemTable::LoadFromBinaryFile(const QString& path) {
    LoadFromBytes(ReadWholeFile(path));
}

void MemTable::LoadFromBytes(const QByteArray& bytes) {
    // Records are dropped but columns stay; the file only fills the columns it shares with the
    // table.
    Clear();
    open_ = true;
    ByteReader reader(bytes);
    const std::optional<MemFileHeader> header = ReadMemFileHeader(reader);
    if (!header) return;

    std::vector<int> target(header->columns.size());
    // File columns are matched by name regardless of case. One with no match is still read and
    // then skipped, and table columns missing from the file stay null.
    for (size_t i = 0; i < target.size(); ++i) target[i] = ColumnIndex(header->columns[i].name);

    ReadMemFileRecords(reader, *header, [&](std::vector<MemValue>& fileValues) {
        std::vector<MemValue> values(columns_.size());
        for (size_t i = 0; i < target.size(); ++i) {
            if (target[i] < 0) continue;
            values[target[i]] =
                Adopt(columns_[target[i]], header->columns[i].typeCode, std::move(fileValues[i]));
        }
        AppendLoaded(std::move(values));
    });
    current_ = records_.empty() ? -1 : 0;
}

}  // namespace tarvolaqb

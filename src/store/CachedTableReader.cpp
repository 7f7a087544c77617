// Reads and checks a cached table stream, indexing its rows for CachedTable.
#include <limits>

#include "core/Cp1252.h"
#include "core/LinkError.h"
#include "store/ByteReader.h"
#include "store/CachedTable.h"

namespace tarvolaqb {

namespace {

// Every structural failure text starts with this prefix. Each detail is appended directly and
// carries its own leading space where it needs one; an empty detail gives the prefix alone.
const QString kPrefix = QStringLiteral("Can't load dataset cache from Stream.");

[[noreturn]] void Fail(const QString& detail) {
    throw LinkError(kPrefix + detail);
}

// Raised for negative counts and lengths as well as for overruns, so a damaged count reports the
// same text as a short stream.
[[noreturn]] void ReadError() {
    throw LinkError(QString::fromLatin1(kStreamReadError));
}

// A text is a 32-bit length followed by that many bytes. The view points into the stream without
// copying, and a length beyond the remaining bytes throws through Take.
QByteArrayView ReadText(ByteReader& reader) {
    const qint32 length = reader.ReadI32();
    if (length < 0) ReadError();
    return reader.Take(length);
}

QString ReadName(ByteReader& reader) {
    const QByteArrayView text = ReadText(reader);
    return FromCp1252(text.data(), text.size());
}

// Width a column of this definition has in the reader, for the column check;
// -1 where any width is accepted.
qint64 ExpectedWidth(int type, qint32 size) {
    switch (static_cast<CachedFieldType>(type)) {
        case CachedFieldType::String:
            return qint64(size) + 1;
        case CachedFieldType::Float:
        case CachedFieldType::DateTime:
        case CachedFieldType::Largeint:
        case CachedFieldType::BCD:
            return 8;
        case CachedFieldType::Integer:
        case CachedFieldType::Date:
        case CachedFieldType::Time:
            return 4;
        case CachedFieldType::Smallint:
            return 2;
        case CachedFieldType::Blob:
        case CachedFieldType::Memo:
            return 0;
        default:
            return -1;
    }
}

// Bytes a value of this SQL type takes in a block record.
qint64 ValueWidth(const CachedFieldDescriptor& d) {
    switch (d.sqlType) {
        case SqlType::Varchar:
        case SqlType::Char:
            return d.dataSize;
        case SqlType::Double:
        case SqlType::Timestamp:
        case SqlType::Bigint:
        case SqlType::Blob:
        case SqlType::Array:
            return 8;
        case SqlType::Smallint:
            return 2;
        default:
            return 4;
    }
}

}  // namespace

class CachedTableParser {
public:
    // The reader views table.stream_, so the table must already hold its bytes when the parser is
    // built, as Read ensures. loaderName_ is a reference and must outlive Parse.
    CachedTableParser(CachedTable& table, const QString& loaderName)
        : t_(table), reader_(table.stream_), loaderName_(loaderName) {}

    // The sections follow one another in the stream, so this order is fixed. CheckColumns compares
    // against columns_, and the layout check inside ReadRowCache needs both columns_ and
    // descriptors_.
    void Parse() {
        if (reader_.Remaining() < 11 || reader_.Take(11) != QByteArrayView("FIB$DATASET")) Fail(QString());
        if (reader_.ReadI32() < 7) Fail(QStringLiteral("Incorrect version."));
        ReadText(reader_);    // additional information
        reader_.Skip(3 * 4);  // buffer chunks, record buffer size, calculated-fields offset
        // Kept for the record layout check and for addressing records in blocks.
        t_.recordSize_ = reader_.ReadI32();
        reader_.Skip(4);    // string column count, repeated in the row cache
        reader_.ReadI32();  // descriptor count, repeated before the descriptors
        ReadColumns();
        ReadDescriptors();
        CheckColumns();
        ReadRowCache();
    }

private:
    qint32 ReadCount() {
        const qint32 count = reader_.ReadI32();
        if (count < 0) ReadError();
        return count;
    }

    void ReadColumns() {
        const qint32 count = ReadCount();
        for (qint32 i = 0; i < count; ++i) {
            CachedColumn column;
            column.size = reader_.ReadI32();
            // The type byte is read signed and widened through quint8, so codes 128 to 255 stay
            // positive.
            column.type = static_cast<quint8>(reader_.ReadI8());
            // 1-based; anything outside the descriptors is refused once they are read.
            const qint64 fieldNumber = reader_.ReadI32();
            column.descriptor = fieldNumber >= 1 ? static_cast<int>(fieldNumber - 1) : -1;
            column.name = ReadName(reader_);
            t_.columns_.push_back(std::move(column));
        }
    }

    void ReadDescriptors() {
        const qint32 count = ReadCount();
        for (qint32 i = 0; i < count; ++i) {
            CachedFieldDescriptor d;
            // The low bit is cleared so the code matches the SqlType constants; for example, 497
            // becomes 496, Integer.
            d.sqlType = static_cast<quint16>(reader_.ReadI16()) & ~1;
            d.scale = reader_.ReadI16();
            d.nullable = reader_.ReadI8() == 1;
            // Read as unsigned 16-bit, so the size is never negative and at most 65535.
            d.dataSize = static_cast<quint16>(reader_.ReadI16());
            d.dataOffset = reader_.ReadI32();
            d.rowIdentifier = reader_.ReadI8() == 1;
            d.separateString = reader_.ReadI8() == 1;
            d.stringIndex = reader_.ReadI32();
            d.textKind = reader_.ReadI8();
            d.subType = reader_.ReadI16();
            d.relationName = ReadName(reader_);
            d.fieldName = ReadName(reader_);
            d.tableAlias = ReadName(reader_);
            t_.descriptors_.push_back(std::move(d));
        }
    }

    void CheckColumns() {
        const qint32 count = ReadCount();
        // When the counts differ, the loop still consumes each entry but skips the comparison, so
        // columns_[i] is never indexed past its end; the error is raised after the loop.
        bool agrees = count == static_cast<qint64>(t_.columns_.size());
        for (qint32 i = 0; i < count; ++i) {
            const qint32 width = reader_.ReadI32();
            const int type = static_cast<quint8>(reader_.ReadI8());
            if (!agrees) continue;
            const CachedColumn& column = t_.columns_[i];
            const qint64 expected = ExpectedWidth(column.type, column.size);
            // A type mismatch always fails. Width is compared only where a fixed width is
            // expected; for example, a String column of size 30 needs width 31.
            if (type != column.type || (expected >= 0 && width != expected)) agrees = false;
        }
        // This failure is worded with the loader name instead of the cache prefix.
        if (!agrees) throw LinkError(loaderName_ + QStringLiteral(": unable to load from stream"));
    }

    void ReadRowCache() {
        const qint32 rowCount = ReadCount();
        reader_.Skip(4);  // rows deleted in the writer's cache
        const qint64 blockCount = ReadCount();
        t_.blockSize_ = ReadCount();
        reader_.Skip(4);  // in-memory row size
        // Only the low 16 bits count, so there are 0 to 65535 string columns.
        const qint64 stringColumns = static_cast<quint16>(reader_.ReadI32() & 0xffff);
        reader_.Skip(1);  // change-log flag
        t_.cachedRows_ = ReadCount();

        // Blocks are not copied: only their start is kept, and Value and RecordAt address records
        // inside stream_ from it.
        t_.blocksStart_ = reader_.Position();
        // Both counts are non-negative 32-bit values, so their product fits in qint64 without
        // overflow.
        if (blockCount * t_.blockSize_ > reader_.Remaining()) ReadError();
        reader_.Skip(blockCount * t_.blockSize_);
        // Runs before the row map is read, because ReadRowMap reads each record's status byte
        // through RecordAt and needs rowsPerBlock_ and bounded positions.
        CheckRecordLayout(blockCount, stringColumns);

        reader_.Skip(8 * stringColumns);  // the writer's string layout
        ReadStrings(stringColumns);
        ReadRowMap(rowCount);
    }

    void CheckRecordLayout(qint64 blockCount, qint64 stringColumns) {
        const qint64 descriptors = static_cast<qint64>(t_.descriptors_.size());
        if (t_.cachedRows_ > 0) {
            // A record must hold the status byte plus one null flag per descriptor, and must fit
            // in a block. This also keeps recordSize_ nonzero for the division below. With no
            // cached rows, rowsPerBlock_ stays 1.
            if (t_.recordSize_ < 1 + descriptors || t_.recordSize_ > t_.blockSize_) {
                Fail(QStringLiteral(" Block smaller than one row."));
            }
            // For example, blockSize 4096 and recordSize 100 give 40 rows per block, so 3 blocks
            // hold at most 120 cached rows.
            t_.rowsPerBlock_ = t_.blockSize_ / t_.recordSize_;
            if (t_.cachedRows_ > blockCount * t_.rowsPerBlock_)
                Fail(QStringLiteral(" Row outside the cache."));
        }
        for (const CachedColumn& column : t_.columns_) {
            if (column.descriptor < 0 || column.descriptor >= descriptors)
                Fail(QStringLiteral(" Field outside the row."));
            const CachedFieldDescriptor& d = t_.descriptors_[column.descriptor];
            if (d.separateString) {
                if (d.stringIndex < 0 || d.stringIndex >= stringColumns)
                    Fail(QStringLiteral(" Field outside the row."));
            } else if (t_.cachedRows_ > 0 &&
                       (d.dataOffset < 5 || qint64(d.dataOffset) - 5 + ValueWidth(d) > t_.recordSize_)) {
                Fail(QStringLiteral(" Field outside the row."));
            }
        }
    }

    void ReadStrings(qint64 stringColumns) {
        // Every text takes at least its 4-byte length: refuse counts the
        // stream cannot hold before reserving anything for them.
        const qint64 texts = stringColumns * t_.cachedRows_;
        if (texts > reader_.Remaining() / 4) ReadError();
        t_.strings_.reserve(texts);
        for (qint64 i = 0; i < texts; ++i) {
            const QByteArrayView text = ReadText(reader_);
            // Slices store offsets relative to stream_ rather than pointers, so they locate the
            // text wherever the table's byte array lives.
            t_.strings_.push_back({static_cast<qint32>(text.data() - t_.stream_.constData()),
                                   static_cast<qint32>(text.size())});
        }
    }

    void ReadRowMap(qint32 rowCount) {
        const qint32 mapCount = ReadCount();
        // Each map entry takes 4 bytes, so a count above a quarter of the remaining bytes is
        // refused before anything is allocated.
        if (mapCount > reader_.Remaining() / 4) ReadError();
        // With a map, each visible row needs an entry. Without one, row k is cache position k, so
        // the rows must fit within the cached rows.
        if (mapCount > 0 && mapCount < rowCount) Fail(QStringLiteral(" Row outside the cache."));
        if (mapCount == 0 && rowCount > t_.cachedRows_) Fail(QStringLiteral(" Row outside the cache."));
        std::vector<qint32> map(mapCount);
        for (qint32& entry : map) entry = reader_.ReadI32();
        t_.rows_.reserve(rowCount);
        for (qint32 k = 0; k < rowCount; ++k) {
            // Map entries are 1-based, so entry 5 means cache position 4.
            const qint64 position = mapCount > 0 ? qint64(map[k]) - 1 : k;
            if (position < 0 || position >= t_.cachedRows_) Fail(QStringLiteral(" Row outside the cache."));
            // The low three bits of a record's first byte are its status. Rows with status 3 or 4
            // are dropped, so RowCount can be smaller than the stored row count.
            const quint8 status = static_cast<quint8>(RecordAt(position)[0]) & 7;
            if (status == 3 || status == 4) continue;  // deleted in the writer's cache
            t_.rows_.push_back(static_cast<qint32>(position));
        }
    }

    // Uses the same addressing as CachedTable::Value. It is valid only after CheckRecordLayout has
    // bounded positions and set rowsPerBlock_.
    const char* RecordAt(qint64 position) const {
        return t_.stream_.constData() + t_.blocksStart_ + (position / t_.rowsPerBlock_) * t_.blockSize_ +
               (position % t_.rowsPerBlock_) * t_.recordSize_;
    }

    CachedTable& t_;
    ByteReader reader_;
    const QString& loaderName_;
};

// The stream is assigned to the table first, which shares the bytes rather than duplicating them,
// because the parser's reader and all string slices refer to table.stream_. Any LinkError
// propagates and no table is returned.
CachedTable CachedTable::Read(const QByteArray& stream, const QString& loaderName) {
    CachedTable table;
    table.stream_ = stream;
    CachedTableParser(table, loaderName).Parse();
    return table;
}

}  // namespace tarvolaqb

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "store/ByteReader.h"
#include "store/MemTable.h"

namespace tarvolaqb {

// The version every writer puts in a memory-table file.
constexpr double kMemFileVersion = 1.91;

// One column descriptor as a memory-table file stores it.
struct MemFileColumn {
    QString name;
    qint16 typeCode = 0;
    qint32 size = 0;          // as stored: a width, a text size or 0
    qint32 declaredSize = 0;  // of a text column: characters, whatever the version
};

struct MemFileHeader {
    double version = 0;  // 0 when the stream has no "Ver" header
    std::vector<MemFileColumn> columns;
};

// Reads the header and the column descriptors. Returns nothing for a stream
// shorter than 3 bytes. Throws "Invalid stream format" for a name length
// above 255 (or below zero) or a negative fixed width, and "Stream read
// error" when the stream ends inside them.
std::optional<MemFileHeader> ReadMemFileHeader(ByteReader& reader);

// Reads the next record's values in descriptor order into `values` (a value
// is null when its presence flag was not 1 or its blob is empty). Returns
// false, having read an incomplete record, when the stream ends inside it.
bool ReadMemFileRecord(ByteReader& reader, const MemFileHeader& header, std::vector<MemValue>& values);

// Calls `record` with the values of every complete record up to the end of
// the stream; an incomplete last record is dropped.
void ReadMemFileRecords(ByteReader& reader, const MemFileHeader& header,
                        const std::function<void(std::vector<MemValue>&)>& record);

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <cstdint>

namespace tarvolaqb {

// Column types of a memory table, numbered by the codes a memory-table file
// stores in its column descriptors. Any other code is an unrecognised type
// whose values a loader reads as fixed-width bytes.
enum class MemFieldType : qint16 {
    String = 1,
    Smallint = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    BCD = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    AutoInc = 12,
    Blob = 13,
    Memo = 14,
    Graphic = 15,
    FmtMemo = 16,
    ParadoxOle = 17,
    DBaseOle = 18,
    TypedBinary = 19,
    WideString = 20,
    Largeint = 21,
    Guid = 22,
    TimeStamp = 23,
    FMTBcd = 24,
    WideMemo = 25,
    LongWord = 26,
    Shortint = 27,
    Byte = 28,
    Extended = 29,
};

// How a value of a type is laid out in a file.
enum class MemEncoding { Fixed, Text, Blob };

MemEncoding EncodingOfTypeCode(qint16 code);
inline MemEncoding EncodingOf(MemFieldType type) {
    return EncodingOfTypeCode(static_cast<qint16>(type));
}

// Bytes of a fixed value (0 for text and blob types and unrecognised codes).
int FixedWidthOf(MemFieldType type);

// "String", "Float", ... ; "Unknown" for a code outside 1 to 29.
QString MemFieldTypeName(qint16 code);

}  // namespace tarvolaqb

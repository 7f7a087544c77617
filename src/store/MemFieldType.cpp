/*
 * Maps memory-table type codes to their file encoding, fixed value width and name. Widths and
 * names come from one table indexed by code - 1; encodings come from explicit code ranges. Codes
 * outside 1 to 29 get width 0 and the name Unknown.
 */
#include "store/MemFieldType.h"

#include <array>

namespace tarvolaqb {

namespace {

struct TypeInfo {
    const char* name;
    int width;  // bytes of a fixed value; 0 for text and blob
};

// Indexed by type code - 1.
constexpr std::array<TypeInfo, 29> kTypes{{
    {"String", 0},   {"Smallint", 2},   {"Integer", 4},    {"Word", 2},        {"Boolean", 2},
    {"Float", 8},    {"Currency", 8},   {"BCD", 34},       {"Date", 4},        {"Time", 4},
    {"DateTime", 8}, {"AutoInc", 4},    {"Blob", 0},       {"Memo", 0},        {"Graphic", 0},
    {"FmtMemo", 0},  {"ParadoxOle", 0}, {"DBaseOle", 0},   {"TypedBinary", 0}, {"WideString", 0},
    {"Largeint", 8}, {"Guid", 0},       {"TimeStamp", 16}, {"FMTBcd", 34},     {"WideMemo", 0},
    {"LongWord", 4}, {"Shortint", 1},   {"Byte", 1},       {"Extended", 10},
}};

// Guards every kTypes lookup, so code - 1 always falls within the 29 entries.
bool Known(qint16 code) {
    return code >= 1 && code <= 29;
}

}  // namespace

// Codes 13 to 19 and 25 are blob types; 1, 20 and 22 are text. Anything else, unknown codes
// included, is fixed-width.
MemEncoding EncodingOfTypeCode(qint16 code) {
    if ((code >= 13 && code <= 19) || code == 25) return MemEncoding::Blob;
    if (code == 1 || code == 20 || code == 22) return MemEncoding::Text;
    return MemEncoding::Fixed;
}

int FixedWidthOf(MemFieldType type) {
    const auto code = static_cast<qint16>(type);
    return Known(code) ? kTypes[code - 1].width : 0;
}

QString MemFieldTypeName(qint16 code) {
    return Known(code) ? QString::fromLatin1(kTypes[code - 1].name) : QStringLiteral("Unknown");
}

}  // namespace tarvolaqb

/*
 * Converts between QString and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 up match their
 * code points. Only 0x80..0x9F go through kHighControls, whose index i stands for byte 0x80 + i,
 * and both directions share that table.
 */
#include "core/Cp1252.h"

#include <array>

namespace tarvolaqb {
namespace {

// Unicode code points of bytes 0x80..0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // This is a linear search of the 32 entries; a character found at index i is written as byte
    // 0x80 + i.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QString FromCp1252(const char* data, qsizetype size) {
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        out[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString FromCp1252(const QByteArray& bytes) {
    return FromCp1252(bytes.constData(), bytes.size());
}

QByteArray ToCp1252(const QString& text) {
    // One byte per UTF-16 unit is an upper bound. A surrogate pair yields a single byte, so the
    // array is cut to n afterwards.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A full pair consumes both units and writes one '?'; a lone surrogate also writes '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        bytes[n++] = c.isSurrogate() ? '?' : EncodeChar(c.unicode());
    }
    bytes.truncate(n);
    return bytes;
}

}  // namespace tarvolaqb

/*
 * Checks the Windows-1252 conversions: decoding the 0x80–0x9F range and Latin-1 letters, a
 * lossless round trip of all 256 byte values, and how unencodable characters are written.
 */
#include <gtest/gtest.h>

#include "core/Cp1252.h"

using namespace tarvolaqb;

TEST(Cp1252, DecodesTheHighControlsAndLatin1) {
    // The literal is split because a hex escape takes every hex digit after it, so "\x93Caf" would
    // be read as one escape; the explicit length 8 is the 2 plus 6 bytes.
    const QByteArray bytes(
        "\x80\x93"
        "Caf\xe9\x94\x99",
        8);
    EXPECT_EQ(FromCp1252(bytes), QString::fromUtf8("€“Café”™"));
}

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    // Every byte value is included, even NUL and the positions the code page leaves unassigned, so
    // each must decode to something that encodes back to the same byte.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
}

TEST(Cp1252, CharactersOutsideThePageBecomeQuestionMarks) {
    // One CJK character and one emoji stored as a surrogate pair each become a single '?', so a
    // pair is never written as two marks.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u4e2db\U0001F600c")), QByteArray("a?b?c"));
}

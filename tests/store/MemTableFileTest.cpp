/*
 * Tests MemTable's binary stream format. The tests check that saving writes exactly the bytes
 * built here, that every type code round-trips, and that file columns are matched to table columns
 * by name regardless of order and case. They also cover loaded values being cut and normalised,
 * older layout versions being read, damaged streams stopping without losing whole records, error
 * texts, and whole-file and stream saving. Header and Descriptor build streams as "Ver", a double
 * version and a column count, then per column its size, type code, name length, name and a
 * trailing zero byte.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "core/LinkError.h"
#include "store/ByteWriter.h"
#include "store/MemTable.h"

using namespace tarvolaqb;

namespace {

// One column descriptor as a file stores it.
void Descriptor(ByteWriter& w, qint32 size, MemFieldType type, const QByteArray& name) {
    // The name length counts the trailing zero byte written by I8(0).
    w.I32(size).I16(static_cast<qint16>(type)).I16(static_cast<qint16>(name.size() + 1)).Bytes(name).I8(0);
}

ByteWriter Header(double version, qint32 columns) {
    ByteWriter w;
    w.Bytes("Ver").F64(version).I32(columns);
    return w;
}

// Returns the LinkError message, or "no error" when loading succeeds.
QString LoadError(MemTable& table, const QByteArray& bytes) {
    try {
        table.LoadFromBytes(bytes);
    } catch (const LinkError& error) {
        return error.message();
    }
    return "no error";
}

}  // namespace

TEST(MemTableFile, WritesTheDocumentedBytes) {
    MemTable table({{"Name", MemFieldType::String, 50},
                    {"Amount", MemFieldType::Float},
                    {"Posted", MemFieldType::Date},
                    {"Stamp", MemFieldType::DateTime},
                    {"Flag", MemFieldType::Boolean},
                    {"Data", MemFieldType::Blob}});
    table.Append();
    table.SetValue("Name", "Acme");
    table.SetValue("Posted", QDate(1899, 12, 30));
    table.SetValue("Stamp", QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    table.SetValue("Flag", true);
    table.SetValue("Data", QByteArray("xy"));
    table.Post();

    // Saving is expected to write version 1.91.
    ByteWriter expected = Header(1.91, 6);
    Descriptor(expected, 50, MemFieldType::String, "Name");
    // Fixed types store their own widths (Float 8, Date 4, DateTime 8, Boolean 2), while String
    // keeps its declared 50 and Blob stores 0.
    Descriptor(expected, 8, MemFieldType::Float, "Amount");
    Descriptor(expected, 4, MemFieldType::Date, "Posted");
    Descriptor(expected, 8, MemFieldType::DateTime, "Stamp");
    Descriptor(expected, 2, MemFieldType::Boolean, "Flag");
    Descriptor(expected, 0, MemFieldType::Blob, "Data");
    // A String value is a presence byte, a length and only its bytes, with no padding out to 50.
    expected.I8(1).I32(4).Bytes("Acme");
    expected.I8(0).Zeros(8);  // a null Float: presence 0 and eight zero bytes
    // A date is written as a presence byte and a 32-bit integer; a timestamp as a presence byte
    // and a double.
    expected.I8(1).I32(693594);
    expected.I8(1).F64(59926564800000.0);
    // True is written as the 16-bit value -1.
    expected.I8(1).I16(-1);
    // Blob values have no presence byte, only a length and the bytes.
    expected.I32(2).Bytes("xy");
    EXPECT_EQ(table.SaveToBytes(), expected.Data());

    MemTable back(table.Columns());
    back.LoadFromBytes(expected.Data());
    ASSERT_EQ(back.RecordCount(), 1);
    EXPECT_TRUE(back.IsNull("Amount"));
    EXPECT_EQ(back.AsDate("Posted"), QDate(1899, 12, 30));
    EXPECT_EQ(back.AsDateTime("Stamp"), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    EXPECT_TRUE(back.AsBoolean("Flag"));
}

TEST(MemTableFile, EveryTypeCodeRoundTrips) {
    MemTable table;
    // Every type code from 1 to 29 is given a column of size 12.
    for (qint16 code = 1; code <= 29; ++code) {
        table.AddColumn(QStringLiteral("C%1").arg(code), static_cast<MemFieldType>(code), 12);
    }
    table.Append();  // a record of nulls
    table.Post();
    table.Append();
    for (int column = 0; column < table.ColumnCount(); ++column) {
        QByteArray bytes;
        const int width = FixedWidthOf(table.Column(column).type);
        // Fixed-width columns get exactly their width in bytes, others six; the letters shift per
        // column so no two columns match.
        for (int i = 0; i < (width ? width : 6); ++i) bytes.append(char(0x41 + (i + column) % 26));
        // Boolean raw bytes are set to the form a true is written in, so they survive the round
        // trip.
        if (table.Column(column).type == MemFieldType::Boolean) bytes = "\xff\xff";
        table.SetRaw(column, bytes);
    }
    table.Post();
    const QByteArray saved = table.SaveToBytes();

    MemTable back(table.Columns());
    back.LoadFromBytes(saved);
    ASSERT_EQ(back.RecordCount(), 2);
    for (int column = 0; column < table.ColumnCount(); ++column) {
        SCOPED_TRACE(table.Column(column).name.toStdString());
        // The first record was posted without values, so every raw value reads back absent.
        EXPECT_FALSE(back.RawAt(0, column).has_value());
        EXPECT_EQ(back.RawAt(1, column), table.RawAt(1, column));
    }
    // Saving the loaded table must reproduce the original bytes.
    EXPECT_EQ(back.SaveToBytes(), saved);
}

TEST(MemTableFile, ColumnsMatchByNameWhateverTheirOrderAndCase) {
    ByteWriter w = Header(1.91, 3);
    Descriptor(w, 10, MemFieldType::String, "EXTRA");
    Descriptor(w, 50, MemFieldType::String, "TARVOLACODE");
    Descriptor(w, 0, MemFieldType::Memo, "Notes");
    // The first record holds EXTRA "zzz", TARVOLACODE "C01" and an empty Notes blob. The second
    // has a null EXTRA (presence 0 and no payload), "C02" and Notes "n".
    w.I8(1).I32(3).Bytes("zzz").I8(1).I32(3).Bytes("C01").I32(0);
    w.I8(0).I8(1).I32(3).Bytes("C02").I32(1).Bytes("n");

    MemTable table({{"TarvolaCode", MemFieldType::String, 50},
                    {"QBCode", MemFieldType::String, 50},
                    {"Notes", MemFieldType::Memo}});
    table.LoadFromBytes(w.Data());
    ASSERT_EQ(table.RecordCount(), 2);
    // EXTRA has no matching table column and is skipped; TARVOLACODE fills TarvolaCode.
    EXPECT_EQ(table.ValueAt(0, 0).toString(), "C01");
    EXPECT_EQ(table.ValueAt(1, 0).toString(), "C02");
    EXPECT_FALSE(table.RawAt(0, 1).has_value());  // not in the file: null
    EXPECT_FALSE(table.RawAt(0, 2).has_value());  // empty blob: null
    EXPECT_EQ(table.ValueAt(1, 2).toByteArray(), "n");
    EXPECT_EQ(table.AsString("TarvolaCode"), "C01");  // the first record is current
    // Each loaded record gets its own record id.
    EXPECT_NE(table.RecIdAt(0), table.RecIdAt(1));
}

TEST(MemTableFile, LoadedValuesAreCutAndNormalised) {
    ByteWriter w = Header(1.91, 2);
    Descriptor(w, 80, MemFieldType::String, "Code");
    Descriptor(w, 2, MemFieldType::Boolean, "Flag");
    // 80 characters loaded into a column declared 50 are cut to 50, and a Boolean of 1 reads as
    // true.
    w.I8(1).I32(80).Bytes(QByteArray(80, 'x')).I8(1).I16(1);
    // The text stops at its embedded zero byte and reads as "ab".
    w.I8(1).I32(4).Bytes(QByteArray("ab\0c", 4)).I8(2).I16(1);  // presence 2 is not present

    MemTable table({{"Code", MemFieldType::String, 50}, {"Flag", MemFieldType::Boolean}});
    table.LoadFromBytes(w.Data());
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.ValueAt(0, 0).toString(), QString(50, 'x'));
    EXPECT_EQ(table.ValueAt(0, 1), QVariant(true));
    EXPECT_EQ(table.ValueAt(1, 0).toString(), "ab");
    EXPECT_FALSE(table.RawAt(1, 1).has_value());
    // A true written back is -1, whatever non-zero value was read.
    EXPECT_TRUE(
        table.SaveToBytes().endsWith(QByteArray("\x01\xff\xff\x01\x02\x00\x00\x00"
                                                "ab\x00\x00\x00",
                                                13)));
}

TEST(MemTableFile, ReadsEveryVersionOfTheLayout) {
    // The same two records (a String "Hi" of declared size 5, a WideString
    // "Ωx" of size 4, an Integer 7; then all null) in each version's layout.
    const QByteArray wide("\xa9\x03x\x00", 4);  // "Ωx" in UTF-16LE
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    {
        ByteWriter w;  // no header: fixed values have no presence byte
        w.I32(3);
        Descriptor(w, 6, MemFieldType::String, "S");
        Descriptor(w, 4, MemFieldType::WideString, "W");
        Descriptor(w, 4, MemFieldType::Integer, "I");
        w.I32(3).Bytes(QByteArray("Hi\0", 3)).I32(2).I8(0).Bytes(wide).I32(7);
        cases.push_back({"version 0", w.Data()});
    }
    for (double version : {0.5, 1.0, 1.84}) {
        ByteWriter w = Header(version, 3);
        Descriptor(w, 6, MemFieldType::String, "S");
        Descriptor(w, 4, MemFieldType::WideString, "W");
        Descriptor(w, 4, MemFieldType::Integer, "I");
        // Before 1.85, text values carry no presence byte and their length counts a terminating
        // zero, while Integer has a presence byte.
        w.I32(3).Bytes(QByteArray("Hi\0", 3)).I32(2).I8(0).Bytes(wide).I8(1).I32(7);
        // The second record is all null in this layout.
        w.I32(1).Bytes(QByteArray(1, '\0')).I32(1).I8(0).Zeros(4);
        cases.push_back({"before 1.85", w.Data()});
    }
    for (double version : {1.85, 1.9, 1.905, 1.91, 2.5}) {
        ByteWriter w = Header(version, 3);
        // Before 1.905 the String descriptor holds one more than the declared size of 5.
        Descriptor(w, version < 1.905 ? 6 : 5, MemFieldType::String, "S");
        Descriptor(w, 4, MemFieldType::WideString, "W");
        Descriptor(w, 4, MemFieldType::Integer, "I");
        // From 1.85 every value has a presence byte, and text lengths exclude the terminator.
        w.I8(1).I32(2).Bytes("Hi").I8(1).I32(2).Bytes(wide).I8(1).I32(7);
        // Null text values are only a presence byte of 0, while a null Integer still carries four
        // zero bytes.
        w.I8(0).I8(0).I8(0).Zeros(4);
        cases.push_back({"1.85 and above", w.Data()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemTable table({{"s", MemFieldType::String, 5},
                        {"w", MemFieldType::WideString, 4},
                        {"i", MemFieldType::Integer}});
        table.LoadFromBytes(c.bytes);
        ASSERT_GE(table.RecordCount(), 1);
        EXPECT_EQ(table.ValueAt(0, 0).toString(), "Hi");
        EXPECT_EQ(table.ValueAt(0, 1).toString(), QString::fromUtf8("Ωx"));
        EXPECT_EQ(table.ValueAt(0, 2).toLongLong(), 7);
        if (table.RecordCount() == 2) {
            for (int column = 0; column < 3; ++column) EXPECT_FALSE(table.RawAt(1, column).has_value());
        }
    }
}

TEST(MemTableFile, DamagedStreamsStopCleanly) {
    MemTable source({{"Code", MemFieldType::String, 10}, {"N", MemFieldType::Integer}});
    for (int i = 0; i < 3; ++i) {
        source.Append();
        source.SetValue("Code", QStringLiteral("R%1").arg(i));
        source.SetValue("N", i);
        source.Post();
    }
    const QByteArray whole = source.SaveToBytes();
    // One record is presence 1 + length 4 + "R0" 2 + presence 1 + integer 4 = 12 bytes.
    const qsizetype recordSize = 1 + 4 + 2 + 1 + 4;
    MemTable table(source.Columns());

    // Cutting 6 bytes off the end drops the third record and keeps the first two.
    table.LoadFromBytes(whole.left(whole.size() - recordSize / 2));  // cut inside the third record
    EXPECT_EQ(table.RecordCount(), 2);
    table.LoadFromBytes(whole.left(whole.size() - 3 * recordSize));  // header and descriptors only
    EXPECT_EQ(table.RecordCount(), 0);
    table.LoadFromBytes("Ve");  // shorter than 3 bytes: empty, no error
    EXPECT_EQ(table.RecordCount(), 0);

    // A text length of 2^31 - 1 in a small stream is clamped and the record dropped.
    ByteWriter huge = Header(1.91, 1);
    Descriptor(huge, 10, MemFieldType::String, "Code");
    huge.I8(1).I32(3).Bytes("abc").I8(1).I32(0x7fffffff).Bytes("abc");
    table.LoadFromBytes(huge.Data());
    // The first, intact record is kept.
    EXPECT_EQ(table.RecordCount(), 1);
    // A negative blob length ends the records too.
    ByteWriter negative = Header(1.91, 1);
    Descriptor(negative, 0, MemFieldType::Blob, "Code");
    // A Blob has no presence byte, so -5 is read directly as the length.
    negative.I32(-5).Bytes("abcdefgh");
    table.LoadFromBytes(negative.Data());
    EXPECT_EQ(table.RecordCount(), 0);
    // No descriptors, or only zero-width ones, hold no records however long the stream.
    ByteWriter none = Header(1.91, 0);
    none.Zeros(64);
    table.LoadFromBytes(none.Data());
    EXPECT_EQ(table.RecordCount(), 0);
}

TEST(MemTableFile, ErrorTexts) {
    MemTable table({{"Code", MemFieldType::String, 10}});
    ByteWriter longName = Header(1.91, 1);
    // A name length of 256 gives the format error rather than a read error.
    longName.I32(10).I16(1).I16(256).Zeros(300);
    ByteWriter count = Header(1.91, 0x7fffffff);  // a column count far beyond the stream
    Descriptor(count, 10, MemFieldType::String, "Code");
    const struct {
        QByteArray bytes;
        QString error;
    } cases[] = {
        {longName.Data(), "Invalid stream format"},
        {count.Data(), "Stream read error"},
        {QByteArray("Ver\x01\x02", 5), "Stream read error"},
        {Header(1.91, 2).Data(), "Stream read error"},
        {QByteArray("abc"), "Stream read error"},  // no header, and too short for a column count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadError(table, c.bytes), c.error);
        // Each failed load leaves the table with no records.
        EXPECT_EQ(table.RecordCount(), 0);
    }
}

TEST(MemTableFile, FilesAreReplacedWholeAndMissingFilesReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath("accmap.cfg");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is larger than what is saved next, so matching contents show the file was
        // replaced, not overwritten in place.
        old.write(QByteArray(5000, 'x'));
    }
    MemTable table({{"TarvolaCode", MemFieldType::String, 50}});
    table.Append();
    table.SetValue("TarvolaCode", "CC1");
    table.SaveToBinaryFile(path);  // posts the pending append first
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), table.SaveToBytes());

    MemTable back(table.Columns());
    back.LoadFromBinaryFile(path);
    EXPECT_EQ(back.AsString("TarvolaCode"), "CC1");

    // Loading a missing file throws a LinkError.
    EXPECT_THROW(back.LoadFromBinaryFile(dir.filePath("missing.cfg")), LinkError);
    table.Close();
    table.SaveToBinaryFile(path);  // a closed table writes nothing
    // The file keeps the size of the earlier save.
    EXPECT_EQ(QFile(path).size(), saved.size());

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // A stream round trip also works: loading into the closed table reopens it and makes the
    // loaded record current.
    back.SaveToStream(buffer);
    buffer.seek(0);
    table.LoadFromStream(buffer);
    EXPECT_TRUE(table.IsOpen());
    EXPECT_EQ(table.AsString("TarvolaCode"), "CC1");
}

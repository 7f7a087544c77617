/*
 * Tests CachedTable::Read, which parses a cached-table stream into columns, field descriptors and
 * live rows of CachedValue. HandStream lays out a small stream field by field, with settings that
 * damage it, so each guard and its exact error text can be checked; WriteCachedTable builds larger
 * streams covering each value encoding. Row turns a row into QVariants for whole-row comparison.
 * The BatchTableSet tests check the twenty-column memory table holding one stream per staging
 * table and how a file's columns are matched to it.
 */
#include <gtest/gtest.h>

#include "CachedTableWriter.h"
#include "core/LinkError.h"
#include "store/BatchTableSet.h"
#include "store/ByteWriter.h"
#include "store/CachedTable.h"

using namespace tarvolaqb;

namespace {

// A small stream laid out by hand, byte by byte, with knobs to damage it:
// columns NAME VARCHAR(10), AMOUNT NUMERIC stored as BIGINT scale -2 and
// STAMP TIMESTAMP (nullable); record = status, 3 null flags, 10 + 8 + 8 bytes.
struct HandStream {
    // Version 7 is the base: 6 is refused and 9 reads the same as 7.
    qint32 version = 7;
    // 1 status byte + 3 null flags + 10 + 8 + 8 data bytes = 30.
    qint32 recordSize = 30;
    qint32 blockSize = 60;  // two rows per block
    // rowCount is the length of the logical order and cachedRows the slots filled in the blocks;
    // Read refuses rowCount above cachedRows, and cachedRows above the 4 slots the two blocks
    // hold.
    qint32 rowCount = 3;
    qint32 cachedRows = 3;
    // Read checks this value against the columns; 10 fails with the loader-named error.
    qint32 checkWidth = 11;
    std::vector<qint32> rowMap;
    // Length prefix of the NAME column's name; -1 or 2^31-1 makes Read fail with a stream read
    // error.
    qint32 nameLength = 4;
    // Must name one of the three field descriptors; 0, any negative number or 4 is refused as
    // outside the row.
    qint32 nameFieldNumber = 1;

    QByteArray Bytes() const {
        ByteWriter w;
        w.Bytes("FIB$DATASET").I32(version).I32(0);
        w.I32(2).I32(recordSize + 8).I32(0).I32(recordSize).I32(0).I32(3);
        w.I32(3);
        w.I32(10).I8(1).I32(nameFieldNumber).I32(nameLength).Bytes("NAME");
        w.I32(2).I8(8).I32(2).I32(6).Bytes("AMOUNT");
        w.I32(0).I8(11).I32(3).I32(5).Bytes("STAMP");
        w.I32(3);
        const struct {
            qint16 sql, scale, size;
            qint32 offset;
        } fields[] = {{448, 0, 10, 9}, {580, -2, 8, 19}, {510, 0, 8, 27}};
        for (const auto& f : fields) {
            w.I16(f.sql).I16(f.scale).I8(1).I16(f.size).I32(f.offset).I8(0).I8(0).I32(-1).I8(0).I16(0);
            w.I32(3).Bytes("SUP").I32(1).Bytes("X").I32(0);
        }
        w.I32(3).I32(checkWidth).I8(1).I32(8).I8(8).I32(8).I8(11);
        w.I32(rowCount).I32(1);
        w.I32(2).I32(blockSize).I32(38).I32(0x12340000).I8(0).I32(cachedRows);
        // block 1: a live row and a deleted one
        w.I8(0).I8(0).I8(0).I8(0).Bytes(QByteArray("abc\0\0\0\0\0\0\0", 10)).I64(12345).F64(63750277800000.0);
        w.I8(3).I8(0).I8(0).I8(0).Bytes("deleted   ").I64(1).F64(0);
        // block 2: STAMP null (its bytes zero), a CHAR-like value padded with blanks
        w.I8(2).I8(0).I8(0).I8(1).Bytes("xyz       ").I64(-5).F64(0);
        // Fills the second block's unused slot so that block is a full 60 bytes.
        w.Zeros(30);
        // Row map entries are 1-based slot numbers; an empty map keeps slot order.
        w.I32(static_cast<qint32>(rowMap.size()));
        for (qint32 entry : rowMap) w.I32(entry);
        return w.Data();
    }
};

// Returns the LinkError text from Read, or "no error", so every refusal compares as a string.
QString ReadError(const QByteArray& stream) {
    try {
        CachedTable::Read(stream, kBatchLoaderName);
    } catch (const LinkError& error) {
        return error.message();
    }
    return "no error";
}

// Converts each column through ToVariant so a whole row compares as one QVariantList.
QVariantList Row(const CachedTable& table, int row) {
    QVariantList values;
    for (int column = 0; column < static_cast<int>(table.Columns().size()); ++column) {
        values << table.Value(row, column).ToVariant();
    }
    return values;
}

}  // namespace

TEST(CachedTable, ReadsAHandLaidStream) {
    const CachedTable table = CachedTable::Read(HandStream{}.Bytes(), kBatchLoaderName);
    ASSERT_EQ(table.Columns().size(), 3u);
    EXPECT_EQ(table.Columns()[1].name, "AMOUNT");
    EXPECT_EQ(table.ColumnIndex("stamp"), 2);
    EXPECT_EQ(table.Descriptors()[1].scale, -2);
    ASSERT_EQ(table.RowCount(), 2);  // the row with status 3 is not delivered
    EXPECT_EQ(Row(table, 0), QVariantList({"abc", 123.45, QDateTime(QDate(2021, 3, 1), QTime(10, 30))}));
    EXPECT_EQ(Row(table, 1), QVariantList({"xyz", -0.05, QVariant()}));
    // AMOUNT keeps its raw integer and scale; ToVariant gives 12345 × 10^-2 = 123.45.
    const CachedValue amount = table.Value(0, 1);
    EXPECT_EQ(amount.kind, CachedValue::Kind::Integer);
    EXPECT_EQ(amount.integer, 12345);
    EXPECT_EQ(amount.scale, -2);
}

TEST(CachedTable, RowMapGivesTheLogicalOrderAndLaterVersionsReadAsSeven) {
    HandStream stream;
    stream.version = 9;
    // Slot 3 (xyz) comes first, slot 2 is the deleted row and is skipped, leaving xyz then abc.
    stream.rowMap = {3, 2, 1};
    const CachedTable table = CachedTable::Read(stream.Bytes(), kBatchLoaderName);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Value(0, 0).Text(), "xyz");
    EXPECT_EQ(table.Value(1, 0).Text(), "abc");
}

TEST(CachedTable, ErrorTextsAndGuards) {
    const auto with = [](auto change) {
        HandStream stream;
        change(stream);
        return stream.Bytes();
    };
    const QByteArray good = HandStream{}.Bytes();
    // Prefixed to a good stream, these bytes move the signature, as a memory-table stream would.
    QByteArray result("Ver", 3);
    const struct {
        const char* what;
        QByteArray stream;
        QString error;
    } cases[] = {
        {"a memory-table stream", result + good, "Can't load dataset cache from Stream."},
        {"empty", QByteArray(), "Can't load dataset cache from Stream."},
        {"version 6", with([](HandStream& s) { s.version = 6; }),
         "Can't load dataset cache from Stream.Incorrect version."},
        {"column check", with([](HandStream& s) { s.checkWidth = 10; }),
         "qryFBLoader_: unable to load from stream"},
        {"blocks cut short", good.left(good.size() - 20), "Stream read error"},
        {"negative text length", with([](HandStream& s) { s.nameLength = -1; }), "Stream read error"},
        {"2^31 - 1 text length", with([](HandStream& s) { s.nameLength = 0x7fffffff; }), "Stream read error"},
        {"block smaller than a row", with([](HandStream& s) { s.blockSize = 20; }),
         "Can't load dataset cache from Stream. Block smaller than one row."},
        {"row smaller than its null flags", with([](HandStream& s) { s.recordSize = 3; }),
         "Can't load dataset cache from Stream. Block smaller than one row."},
        {"more cached rows than the blocks hold", with([](HandStream& s) { s.cachedRows = 5; }),
         "Can't load dataset cache from Stream. Row outside the cache."},
        {"more rows than cached", with([](HandStream& s) { s.rowCount = 4; }),
         "Can't load dataset cache from Stream. Row outside the cache."},
        {"row map shorter than the rows", with([](HandStream& s) {
             s.rowMap = {1, 2};
         }),
         "Can't load dataset cache from Stream. Row outside the cache."},
        {"row map beyond the cache", with([](HandStream& s) {
             s.rowMap = {1, 2, 4};
         }),
         "Can't load dataset cache from Stream. Row outside the cache."},
        {"row map entry 0", with([](HandStream& s) {
             s.rowMap = {0, 1, 2};
         }),
         "Can't load dataset cache from Stream. Row outside the cache."},
        {"field number 0", with([](HandStream& s) { s.nameFieldNumber = 0; }),
         "Can't load dataset cache from Stream. Field outside the row."},
        {"field number -2^31",
         with([](HandStream& s) { s.nameFieldNumber = std::numeric_limits<qint32>::min(); }),
         "Can't load dataset cache from Stream. Field outside the row."},
        {"field number beyond the descriptors", with([](HandStream& s) { s.nameFieldNumber = 4; }),
         "Can't load dataset cache from Stream. Field outside the row."},
        {"huge row count", with([](HandStream& s) { s.rowCount = 0x7fffffff; }),
         "Can't load dataset cache from Stream. Row outside the cache."},
    };
    // Each case changes one setting of a good stream, so the listed error comes from that guard
    // alone.
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.stream), c.error) << c.what;

    // Every proper prefix of a good stream is refused with an error.
    for (qsizetype size = 0; size < good.size(); ++size) {
        // Truncation at any length must fail rather than return a partial table.
        ASSERT_NE(ReadError(good.left(size)), "no error") << size;
    }
}

TEST(CachedTable, EveryValueEncodingThroughTheWriter) {
    WriterTable source;
    // Two rows per block with slack bytes after them, plus a row map, exercise the block and
    // ordering paths of Read.
    source.rowsPerBlock = 2;
    source.blockSlack = 5;
    source.rowMap = true;
    // Each entry gives name, type code and length, then scale; the trailing values on SEP and BIGF
    // set further writer options.
    source.columns = {
        {"V50", 448, 50},     {"C10", 452, 10},     {"SEP", 448, 20, 0, 0, true, true},
        {"DBL", 480},         {"FLT", 482},         {"INT", 496},
        {"INTS", 496, 0, -3}, {"SML", 500},         {"SMLS", 500, 0, -1},
        {"BIG", 580},         {"BIGS", 580, 0, -2}, {"BIGF", 580, 0, -2, 0, true, false, 6},
        {"TS", 510},          {"DT", 570},          {"TM", 560},
        {"BL", 520, 0, 0, 1}, {"AR", 540},
    };
    const QDateTime stamp(QDate(2021, 3, 1), QTime(10, 30));
    // Row 0 holds limits (int32 minimum plus one, int16 minimum, int64 maximum), row 1 the
    // opposite ends and negative zero, and row 2 seventeen nulls.
    source.rows = {
        {"abc", "pad", "sep  ", 2.5, 0.25, -2147483647, "-1.234", -32768, "3.2", "9223372036854775807",
         "123.45", 123.45, stamp, QDate(1858, 11, 17), QTime(23, 59, 59, 999), 1, 1},
        {QString::fromUtf8("Café"),
         "",
         "",
         -0.0,
         1e-3,
         0,
         "0",
         7,
         "-0.1",
         "-9223372036854775808",
         "-0.05",
         -0.05,
         QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
         QDate(1, 1, 1),
         QTime(0, 0),
         {},
         {}},
        std::vector<QVariant>(17),
    };
    // A deleted copy of row 0 is written but not delivered, leaving three rows.
    source.deletedRows = {source.rows[0]};
    const CachedTable table = CachedTable::Read(WriteCachedTable(source), kBatchLoaderName);
    ASSERT_EQ(table.RowCount(), 3);

    // SEP's trailing blanks are trimmed, scaled values return as doubles, unscaled integers as
    // qint64, and BL and AR as invalid QVariants.
    EXPECT_EQ(Row(table, 0),
              QVariantList({"abc", "pad", "sep", 2.5, 0.25, qint64(-2147483647), -1.234, qint64(-32768), 3.2,
                            qint64(9223372036854775807LL), 123.45, 123.45, stamp, QDate(1858, 11, 17),
                            QTime(23, 59, 59, 999), QVariant(), QVariant()}));
    // FLT's 1e-3 returns with single-precision rounding, hence double(1e-3f); only the first 15
    // columns are compared.
    EXPECT_EQ(Row(table, 1).mid(0, 15),
              QVariantList({QString::fromUtf8("Café"), "", "", -0.0, double(1e-3f), qint64(0), 0.0, qint64(7),
                            -0.1, qint64(std::numeric_limits<qint64>::min()), -0.05, -0.05,
                            QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDate(1, 1, 1), QTime(0, 0)}));
    for (const QVariant& value : Row(table, 2)) EXPECT_FALSE(value.isValid());
    // BL reads as an Identifier value even though its variant is empty.
    EXPECT_EQ(table.Value(0, 15).kind, CachedValue::Kind::Identifier);
    // BIGS keeps "123.45" as the integer 12345 at scale -2, while TS and DT keep their raw stored
    // values.
    EXPECT_EQ(table.Value(0, 10).integer, 12345);
    EXPECT_EQ(table.Value(0, 12).number, 63750277800000.0);
    EXPECT_EQ(table.Value(0, 13).integer, 678576);
}

TEST(BatchTableSet, TwentyColumnsInTheLoadersOrder) {
    const MemTable set = MakeBatchTableSet();
    // Twenty columns, one per staging table, in the order the loader takes them; column 1 is a
    // Memo.
    ASSERT_EQ(set.ColumnCount(), 20);
    EXPECT_EQ(set.Column(0).name, "FINANCIALSUPPLIERS");
    EXPECT_EQ(set.Column(1).type, MemFieldType::Memo);
    EXPECT_EQ(set.Column(12).name, "FINANCIALPURCHASEINVOICES");
    EXPECT_EQ(set.Column(19).name, "CREDITTERMS");
    EXPECT_EQ(BatchTableNames().size(), 20);
}

// Columns are matched to the set by name ignoring case; a column of another name is ignored, and
// set columns with no match read as empty streams.
TEST(BatchTableSet, ColumnsAreMatchedByNameAndTheRestReadEmpty) {
    MemTable file({{"Other", MemFieldType::Blob},
                   {"creditterms", MemFieldType::Memo},
                   {"FinancialSuppliers", MemFieldType::Blob}});
    file.Append();
    file.SetBytes("Other", "x");
    file.SetBytes("creditterms", "terms");
    file.SetBytes("FinancialSuppliers", "suppliers");
    file.Post();
    file.Append();  // only the first record counts
    file.SetBytes("creditterms", "second");
    file.Post();
    MemTable set = MakeBatchTableSet();
    // BatchTables then lists all twenty set columns, each with the stream from the file's first
    // record.
    set.LoadFromBytes(file.SaveToBytes());
    const std::vector<BatchTable> tables = BatchTables(set);
    ASSERT_EQ(tables.size(), 20u);
    for (const BatchTable& table : tables) {
        if (table.name == "FINANCIALSUPPLIERS") {
            EXPECT_EQ(table.stream, "suppliers");
        } else if (table.name == "CREDITTERMS") {
            EXPECT_EQ(table.stream, "terms");
        } else {
            EXPECT_TRUE(table.stream.isEmpty()) << table.name.toStdString();
        }
    }
}

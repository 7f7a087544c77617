/*
 * Exercises the in-memory record table. Values are written only between Append or Edit and Post or
 * Cancel. Columns are found by name in any letter case, and text is cut to its declared size. Null
 * is tracked apart from empty and zero, each field type round-trips, and FindRecord searches in
 * row order. Each test builds its own table, most through CodeTable and AddRow.
 */
#include <gtest/gtest.h>

#include "core/LinkError.h"
#include "store/MemTable.h"

using namespace tarvolaqb;

namespace {

// A code column of at most 10 characters and a float amount, with no sort column, so records keep
// append order.
MemTable CodeTable() {
    return MemTable({{"TarvolaCode", MemFieldType::String, 10}, {"Amount", MemFieldType::Float}});
}

// Appends and posts one whole record, which leaves it as the current record.
void AddRow(MemTable& table, const QString& code, double amount) {
    table.Append();
    table.SetValue("TarvolaCode", code);
    table.SetValue("Amount", amount);
    table.Post();
}

// Reads column 0 by row index, so the list follows the table's record order.
QStringList Codes(const MemTable& table) {
    QStringList codes;
    for (int row = 0; row < table.RecordCount(); ++row) codes << table.ValueAt(row, 0).toString();
    return codes;
}

}  // namespace

TEST(MemTable, AppendEditCancelAndDelete) {
    MemTable table = CodeTable();
    AddRow(table, "A", 1);
    table.Edit();
    table.SetValue("Amount", 10.5);
    // Cancel drops the pending value, so Amount is back at 1 before the second edit posts 10.5.
    table.Cancel();
    EXPECT_EQ(table.AsFloat("Amount"), 1.0);
    table.Edit();
    table.SetValue("Amount", 10.5);
    table.Post();
    EXPECT_EQ(table.ValueAt(0, 1).toDouble(), 10.5);

    AddRow(table, "B", 2);
    AddRow(table, "C", 3);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.RecId(), 3);  // the posted record is current
    EXPECT_EQ(Codes(table), QStringList({"A", "B", "C"}));

    // Delete removes the current record, C, and makes the previous record, B, current.
    table.Delete();
    EXPECT_EQ(Codes(table), QStringList({"A", "B"}));
    EXPECT_EQ(table.AsString("TarvolaCode"), "B");
    EXPECT_EQ(table.RecId(), 2);  // ids stay with their records
    table.Append();
    table.Delete();  // deleting an unposted append only drops it
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST(MemTable, ColumnsAreFoundWithoutRegardToCase) {
    MemTable table = CodeTable();
    AddRow(table, "X1", 4);
    EXPECT_EQ(table.ColumnIndex("tarvolacode"), 0);
    EXPECT_EQ(table.AsString("TARVOLACODE"), "X1");
    // A missing column gives -1 from ColumnIndex, but Value throws a LinkError naming the field.
    EXPECT_EQ(table.ColumnIndex("Missing"), -1);
    try {
        table.Value("Missing");
        FAIL();
    } catch (const LinkError& error) {
        EXPECT_EQ(error.message(), "Field 'Missing' not found");
    }
}

TEST(MemTable, WritingOutsideAnEditThrows) {
    MemTable table = CodeTable();
    AddRow(table, "A", 1);
    // The only record is posted, not in Append or Edit, so SetValue refuses with a LinkError.
    EXPECT_THROW(table.SetValue("Amount", 2.0), LinkError);
}

TEST(MemTable, TextIsCutToItsDeclaredSizeAndAtAZeroCharacter) {
    MemTable table({{"Code", MemFieldType::String, 5}, {"Wide", MemFieldType::WideString, 3}});
    table.Append();
    // Code keeps 5 characters: ABCDEFGH posts as ABCDE. Wide counts characters, not UTF-8 bytes,
    // so the euro sign counts as one and €bcd keeps €bc.
    table.SetValue("Code", "ABCDEFGH");
    table.SetValue("Wide", QString::fromUtf8("€bcd"));
    table.Post();
    EXPECT_EQ(table.AsString("Code"), "ABCDE");
    EXPECT_EQ(table.AsString("Wide"), QString::fromUtf8("€bc"));
    table.Edit();
    // Text ends at the first zero character, so A, B, QChar(0), C posts as AB.
    table.SetValue("Code", QString("AB") + QChar(0) + "C");
    table.Post();
    EXPECT_EQ(table.AsString("Code"), "AB");
}

TEST(MemTable, NullIsKeptApartFromEmptyAndZero) {
    MemTable table({{"Text", MemFieldType::String, 10}, {"Number", MemFieldType::Integer}});
    table.Append();
    // An empty string is a value, not null. Number was never set and stays null, and Value gives
    // an invalid QVariant for it.
    table.SetValue("Text", "");
    table.Post();
    EXPECT_FALSE(table.IsNull("Text"));
    EXPECT_TRUE(table.IsNull("Number"));
    EXPECT_FALSE(table.Value("Number").isValid());
    table.Edit();
    // Zero is likewise a value, while SetNull turns Text back into null.
    table.SetValue("Number", 0);
    table.SetNull("Text");
    table.Post();
    EXPECT_TRUE(table.IsNull("Text"));
    EXPECT_FALSE(table.IsNull("Number"));
}

TEST(MemTable, TypedValuesComeBackAsTheyWereSet) {
    const QDate date(2021, 3, 7);
    const QDateTime stamp(QDate(2021, 3, 1), QTime(10, 30, 15, 250));
    const struct {
        MemFieldType type;
        QVariant value;
    } cases[] = {
        {MemFieldType::String, QString::fromUtf8("Café")},
        {MemFieldType::WideString, QString::fromUtf8("Ωmega")},
        {MemFieldType::Smallint, qint64(-32768)},
        {MemFieldType::Integer, qint64(-2147483647)},
        {MemFieldType::Word, qint64(65535)},
        {MemFieldType::LongWord, qint64(4294967295)},
        {MemFieldType::Largeint, qint64(-9007199254740993)},
        {MemFieldType::Shortint, qint64(-128)},
        {MemFieldType::Byte, qint64(255)},
        {MemFieldType::Boolean, true},
        {MemFieldType::Float, 1234.5678},
        {MemFieldType::Currency, -0.01},
        {MemFieldType::Date, date},
        {MemFieldType::Time, QTime(23, 59, 59, 999)},
        {MemFieldType::DateTime, stamp},
        {MemFieldType::Blob, QByteArray("\x00\x01\xff", 3)},
        {MemFieldType::Memo, QByteArray("notes")},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh one-column table of size 20, which all the string cases fit, so
        // no cut alters them.
        MemTable table({{"V", c.type, 20}});
        table.Append();
        table.SetValue("V", c.value);
        table.Post();
        // On failure, the message names the field type through MemFieldTypeName.
        EXPECT_EQ(table.Value("V"), c.value) << MemFieldTypeName(static_cast<qint16>(c.type)).toStdString();
    }
}

TEST(MemTable, FindRecordHonoursCaseSensitivity) {
    MemTable table = CodeTable();
    AddRow(table, "Alpha", 1);
    AddRow(table, "beta", 2);
    AddRow(table, "BETA", 3);
    // The search is case-sensitive by default, so BETA matches only row 2. Case-insensitive, beta
    // at row 1 matches first, so the first match in row order wins.
    EXPECT_EQ(table.FindRecord("TarvolaCode", "BETA"), 2);
    EXPECT_EQ(table.FindRecord("TarvolaCode", "BETA", Qt::CaseInsensitive), 1);
    EXPECT_EQ(table.FindRecord("TarvolaCode", "gamma"), -1);
    // A float column is matched by value as well.
    EXPECT_EQ(table.FindRecord("Amount", 2.0), 1);
}

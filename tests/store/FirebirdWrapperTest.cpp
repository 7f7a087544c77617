/*
 * Tests the Firebird connection wrapper against a SCRATCH table created in a database copy. They
 * cover typed parameters written and read back, Windows-1252 bytes kept in CHARACTER SET NONE
 * columns, named parameters that repeat or are unbound, one statement text reused with changing
 * values, engine error texts, rollback when a transaction ends without commit, the statement
 * observer, and reading text blobs. Google Test builds a new fixture for each test, so SetUp opens
 * that test's copy and creates the table before the test body runs.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "StagingFixture.h"
#include "core/LinkError.h"
#include "store/firebird/FirebirdConnection.h"

using namespace tarvolaqb;
using tarvolaqb::firebird::FirebirdConnection;
using tarvolaqb::firebird::FirebirdTransaction;

namespace {

class FirebirdWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        // Open must succeed before Execute can create the table, and the create runs once for each
        // test's fixture. The NONE character set makes the columns store raw bytes, which the
        // Windows-1252 test checks.
        db.Open(copy.Path(), "SYSDBA", "masterkey");
        db.Execute(
            "create table SCRATCH (T VARCHAR(20) CHARACTER SET NONE, C CHAR(6) CHARACTER SET NONE, "
            "N NUMERIC(18,2), D DOUBLE PRECISION, DT DATE, TS TIMESTAMP, I INTEGER)");
    }

    // The copy is declared before the connection, so it is built first and destroyed after the
    // connection.
    fixtures::DatabaseCopy copy;
    FirebirdConnection db;
};

TEST_F(FirebirdWrapper, TypedValuesRoundTrip) {
    const QString text = QString::fromUtf8("Caf\u00e9 \u20ac5");  // both in Windows-1252
    const QDateTime at(QDate(2021, 3, 1), QTime(10, 30, 15, 250));
    // The parameter named "t" binds the marker :T, so names match regardless of letter case.
    db.Execute("insert into SCRATCH (T, C, N, D, DT, TS, I) values (:T, :C, :N, :D, :DT, :TS, :I)",
               {{"t", text},
                {"C", "ab"},
                {"N", 15.5},
                {"D", 0.1},
                {"DT", QDate(1901, 1, 1)},
                {"TS", at},
                {"I", 42}});
    // Text is converted by the engine to the column's type; NUMERIC rounds to its scale.
    db.Execute("insert into SCRATCH (T, N, DT, I) values (:T, :N, :DT, :I)",
               {{"T", "second"}, {"N", 2.345}, {"DT", "2021-03-07"}, {"I", "7"}});
    db.Execute("insert into SCRATCH (T) values (:T)", {{"T", "third"}});

    const SqlRows rows = db.Select("select T, C, N, D, DT, TS, I from SCRATCH order by I nulls last");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.Value(0, "T"), QVariant(QStringLiteral("second")));
    // 2.345 is rounded to the column's scale of 2, giving 2.35.
    EXPECT_EQ(rows.Value(0, "N").toDouble(), 2.35);
    EXPECT_EQ(rows.Value(0, "DT").toDate(), QDate(2021, 3, 7));
    // INTEGER values are read as qlonglong, so the expected QVariant must hold that type to
    // compare equal.
    EXPECT_EQ(rows.Value(0, "I"), QVariant(qlonglong(7)));

    // The mixed-case text comes back unchanged after the round trip through Windows-1252, and "t"
    // finds column T.
    EXPECT_EQ(rows.Value(1, "t").toString(), text);
    EXPECT_EQ(rows.Value(1, "C").toString(), QStringLiteral("ab")) << "CHAR padding is removed";
    EXPECT_EQ(rows.Value(1, "N").toDouble(), 15.5);
    EXPECT_EQ(rows.Value(1, "D").toDouble(), 0.1);
    EXPECT_EQ(rows.Value(1, "DT").toDate(), QDate(1901, 1, 1));
    // Date and time are checked separately, and the time includes the 250 milliseconds.
    EXPECT_EQ(rows.Value(1, "TS").toDateTime().date(), at.date());
    EXPECT_EQ(rows.Value(1, "TS").toDateTime().time(), at.time());

    for (const char* column : {"C", "N", "D", "DT", "TS", "I"})
        EXPECT_TRUE(rows.Value(2, column).isNull()) << column;
}

TEST_F(FirebirdWrapper, TextKeepsWindows1252BytesInTheFile) {
    db.Execute("insert into SCRATCH (T) values (:T)", {{"T", QString::fromUtf8("\u20ac")}});
    // 0x80 is the euro sign in Windows-1252: one byte, not the three of UTF-8.
    const SqlRows rows = db.Select("select octet_length(T) as L, ascii_val(T) as B from SCRATCH");
    // octet_length counts bytes, so 1 shows the euro sign took a single byte.
    EXPECT_EQ(rows.Value(0, "L"), QVariant(qlonglong(1)));
    EXPECT_EQ(rows.Value(0, "B"), QVariant(qlonglong(0x80)));
}

TEST_F(FirebirdWrapper, NamedParameterUsedTwiceAndUnboundIsNull) {
    db.Execute("insert into SCRATCH (T, C, I) values (:V, :V, :MISSING)", {{"V", "x"}});
    // The lower-case marker :v is also bound by the "V" entry.
    const SqlRows rows = db.Select("select T, C, I from SCRATCH where T=:V and C=:v", {{"V", "x"}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.Value(0, "I").isNull());
}

// One statement text runs three times in one transaction while T changes from one character to the
// full 20 to null, and N changes from an integer to null to a numeric string.
TEST_F(FirebirdWrapper, RepeatedStatementTakesValuesOfChangingKindAndLength) {
    FirebirdTransaction tx(db);
    const QString insert = "insert into SCRATCH (T, N, I) values (:T, :N, :I)";
    tx.Execute(insert, {{"T", "a"}, {"N", 1}, {"I", 1}});
    tx.Execute(insert, {{"T", QString(20, 'b')}, {"N", QVariant()}, {"I", 2}});
    tx.Execute(insert, {{"T", QVariant()}, {"N", "3.10"}, {"I", 3}});
    tx.Commit();
    const SqlRows rows = db.Select("select T, N from SCRATCH order by I");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.Value(1, "T").toString(), QString(20, 'b'));
    EXPECT_TRUE(rows.Value(1, "N").isNull());
    // The string "3.10" is converted by the engine to NUMERIC and reads back as 3.1.
    EXPECT_EQ(rows.Value(2, "N").toDouble(), 3.1);
}

TEST_F(FirebirdWrapper, ErrorsCarryTheEngineMessage) {
    // Returns the LinkError message, or an empty string when nothing throws, so contains() then
    // fails.
    const auto messageOf = [&](const QString& sql, const QVariantMap& params = {}) {
        try {
            db.Execute(sql, params);
        } catch (const LinkError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(messageOf("insert into NOSUCHTABLE (A) values (1)").contains("Table unknown"));
    EXPECT_TRUE(
        messageOf("insert into SCRATCH (T) values (:T)", {{"T", QString(21, 'x')}}).contains("truncation"));
    EXPECT_TRUE(
        messageOf("insert into SCRATCH (DT) values (:D)", {{"D", "not a date"}}).contains("conversion"));
}

// tx is destroyed at the end of this block without Commit, so its insert must not remain.
TEST_F(FirebirdWrapper, TransactionEndingWithoutCommitIsRolledBack) {
    {
        FirebirdTransaction tx(db);
        tx.Execute("insert into SCRATCH (T) values ('gone')");
    }
    FirebirdTransaction kept(db);
    kept.Execute("insert into SCRATCH (T) values ('kept')");
    kept.Commit();
    // Only the committed row is expected in the table.
    const SqlRows rows = db.Select("select T from SCRATCH");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.Value(0, "T").toString(), QStringLiteral("kept"));
}

TEST_F(FirebirdWrapper, ObserverSeesEveryStatementText) {
    QStringList seen;
    // The observer receives the SQL as passed, with its markers, not the bound values.
    db.SetStatementObserver([&](const QString& sql) { seen.append(sql); });
    db.Execute("insert into SCRATCH (T) values (:T)", {{"T", "a"}});
    db.Select("select count(*) from SCRATCH");
    EXPECT_EQ(seen, QStringList({"insert into SCRATCH (T) values (:T)", "select count(*) from SCRATCH"}));
}

TEST_F(FirebirdWrapper, TextBlobsAreRead) {
    // RDB$VALIDATION_SOURCE is a text blob; the domain T_BOOLEAN_INT must exist in the copied
    // database for one row to come back.
    const SqlRows rows = db.Select("Select RDB$VALIDATION_SOURCE from RDB$FIELDS where RDB$FIELD_NAME=:DN",
                                   {{"DN", "T_BOOLEAN_INT"}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.Row(0).value(0).toString(), QStringLiteral("CHECK (VALUE IN (0, 1))"));
}

TEST(FirebirdConnection, MissingFileIsAnError) {
    FirebirdConnection db;
    // A failed Open throws and leaves the connection closed.
    EXPECT_THROW(db.Open("/nonexistent/ACLINK.FDB", "SYSDBA", "masterkey"), LinkError);
    EXPECT_FALSE(db.IsOpen());
}

}  // namespace

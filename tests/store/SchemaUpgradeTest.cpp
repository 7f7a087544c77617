/*
 * Tests the schema upgrade that StagingDatabase runs inside Connect. On older files it adds
 * columns, rebuilds carried tables, creates missing tables, domains and posting indexes, and ends
 * with three domain redefinitions sent on every connect. SentStatements hooks the statement
 * observer before Connect and records each non-select statement in order for comparison. Each test
 * works on its own DatabaseCopy, and a raw FirebirdConnection reshapes a file between connects
 * without triggering the upgrade.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "StagingFixture.h"
#include "core/LinkError.h"
#include "store/staging/CarriedTables.h"
#include "store/staging/MessageSetLedger.h"
#include "store/staging/PostingIndexes.h"
#include "store/staging/PostingMemory.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;
using fixtures::DatabaseCopy;

namespace {

// The statements that change something, in the order sent (the table and
// domain queries are left out).
class SentStatements {
public:
    // Must be built before Connect, since the upgrade runs inside it. Selects are skipped in any
    // letter case.
    explicit SentStatements(StagingDatabase& db) {
        db.SetStatementObserver([this](const QString& sql) {
            if (!sql.startsWith("select", Qt::CaseInsensitive)) list.append(sql);
        });
    }
    QStringList list;
};

// The closing statements of every connect, sent even when nothing else changes. Each domain's
// constraint is dropped before its new check is added, and LOCAL_EXCHANGE gets a drop with no new
// check.
const QStringList kDomainStatements = {
    "ALTER DOMAIN LOCAL_EXCHANGE DROP CONSTRAINT",
    "ALTER DOMAIN PAYMENT_ROUNDING DROP CONSTRAINT",
    "ALTER DOMAIN PAYMENT_ROUNDING ADD CHECK (value in "
    "('Payment','Rounding','POSExpense','POSVar','Charge'))",
    "ALTER DOMAIN APPLY_DISCOUNT DROP CONSTRAINT",
    "ALTER DOMAIN APPLY_DISCOUNT ADD CHECK (value in ('Apply','Discount','FXLossGain'))",
};

// Adds the two currency columns and moves each to a 1-based position, with EXCHANGERATE right
// after CURRENCYCODE. For position 25 that gives 25 and 26.
QStringList CurrencyStatements(const QString& table, int position) {
    const QString alter = "ALTER TABLE " + table;
    return {alter + " ADD CURRENCYCODE VARCHAR(3)",
            alter + " ALTER CURRENCYCODE POSITION " + QString::number(position),
            alter + " ADD EXCHANGERATE DOUBLE PRECISION",
            alter + " ALTER EXCHANGERATE POSITION " + QString::number(position + 1)};
}

TEST(SchemaUpgrade, OlderShapeGetsEveryStepInOrder) {
    DatabaseCopy copy(fixtures::FixtureDatabase("older-shape.fdb"));
    StagingDatabase db;
    SentStatements sent(db);
    db.Connect(copy.Path(), "masterkey");

    // History and posting-memory columns come first. Then the purchase tables are rebuilt, with
    // LOCAL_EXCHANGE created between them, then the supplier table is created.
    QStringList expected = {
        "ALTER TABLE FINANCIALHISTORY ADD TABLENAME VARCHAR(31)",
        "ALTER TABLE FINANCIALHISTORY ADD KEYVALUE VARCHAR(50)",
        "ALTER TABLE LINKPOSTING ADD COMPANYFILE VARCHAR(1024)",
        "ALTER TABLE LINKPOSTING ADD REFNUMBER VARCHAR(50)",
        "ALTER TABLE LINKPOSTING ADD MEMO VARCHAR(4095)",
        "ALTER TABLE LINKPOSTING ADD LINECOUNT INTEGER",
        "DROP TABLE FINANCIALPURCHASEINVOICES",
        CreateTableStatement("FINANCIALPURCHASEINVOICES"),
        "CREATE DOMAIN LOCAL_EXCHANGE AS\nVARCHAR(10)\nDEFAULT 'Local'",
        "DROP TABLE FINANCIALPURCHASERECEIPTS",
        CreateTableStatement("FINANCIALPURCHASERECEIPTS"),
        CreateTableStatement("FINANCIALSUPPLIERS"),  // the table was missing: no DROP
    };
    // Then the currency columns, table by table, each at that table's own position.
    expected << CurrencyStatements("FINANCIALAPPLYDEPOSIT", 18)
             << CurrencyStatements("FINANCIALAPPLYPAYMENT", 17)
             << CurrencyStatements("FINANCIALCUSTDEPOSIT", 15)
             << CurrencyStatements("FINANCIALCUSTPAYMENT", 16)
             << CurrencyStatements("FINANCIALSALESFREIGHT", 14)
             << CurrencyStatements("FINANCIALSALESINVOICES", 25);
    // Index creation is filtered out because it is counted separately. mid compares only the
    // leading steps, since later statements such as the domain ones follow.
    const QStringList schemaSteps = sent.list.filter(QRegularExpression("^(?!CREATE INDEX)"));
    EXPECT_EQ(schemaSteps.mid(0, expected.size()), expected);
    EXPECT_EQ(sent.list.mid(sent.list.size() - kDomainStatements.size()), kDomainStatements);
    // The older file had no posting index; the rebuilt tables lost theirs.
    EXPECT_EQ(sent.list.filter(QRegularExpression("^CREATE INDEX")).size(), PostingIndexes().size());
}

TEST(SchemaUpgrade, OlderShapeEndsInTheCurrentShapeAndKeepsHistory) {
    DatabaseCopy copy(fixtures::FixtureDatabase("older-shape.fdb"));
    StagingDatabase db;
    db.Connect(copy.Path(), "masterkey");

    // The history gains TABLENAME and KEYVALUE after its existing columns. Its two older rows
    // survive, with TABLENAME null.
    EXPECT_EQ(db.GetColumnNames("FINANCIALHISTORY"),
              QStringList({"QUICKBOOKSID", "TARVOLAID", "SYSUNIQUEID", "TABLENAME", "KEYVALUE"}));
    const SqlRows history =
        db.Select("select QUICKBOOKSID, TARVOLAID, TABLENAME from FINANCIALHISTORY order by 2");
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history.Value(1, "QUICKBOOKSID").toString(), QStringLiteral("1A-200"));
    EXPECT_TRUE(history.Value(1, "TABLENAME").isNull());

    // Positions are 1-based: CURRENCYCODE 25 and EXCHANGERATE 26.
    const QStringList invoices = db.GetColumnNames("FINANCIALSALESINVOICES");
    // indexOf is 0-based, so 24 and 25 match positions 25 and 26. SYSUNIQUEID stays last after the
    // move.
    EXPECT_EQ(invoices.indexOf("CURRENCYCODE"), 24);
    EXPECT_EQ(invoices.indexOf("EXCHANGERATE"), 25);
    EXPECT_EQ(invoices.last(), QStringLiteral("SYSUNIQUEID"));
    // Table, field and domain lookups accept names in any letter case.
    EXPECT_TRUE(db.FieldExists("financialpurchaseinvoices", "exchangerate"));
    EXPECT_TRUE(db.TableExists("FinancialSuppliers"));
    EXPECT_TRUE(db.DomainExists("LOCAL_EXCHANGE"));
    EXPECT_TRUE(db.FieldExists("LINKPOSTING", "COMPANYFILE"));

    // Reads each index's columns from the system tables in segment order and compares them with
    // the expected definition.
    for (const PostingIndex& index : PostingIndexes()) {
        const SqlRows segments = db.Select(
            "select S.RDB$FIELD_NAME from RDB$INDEX_SEGMENTS S join RDB$INDICES I on I.RDB$INDEX_NAME = "
            "S.RDB$INDEX_NAME where I.RDB$RELATION_NAME = :T and I.RDB$INDEX_NAME = :N order by "
            "S.RDB$FIELD_POSITION",
            {{"T", index.table}, {"N", index.name}});
        QStringList columns;
        for (qsizetype i = 0; i < segments.size(); ++i) columns.append(segments.Row(i).value(0).toString());
        EXPECT_EQ(columns, index.columns) << index.name.toStdString();
    }

    // The redefined check list accepts what the older one refused.
    db.Execute("insert into FINANCIALCUSTPAYMENT (PAYMENTTYPE) values ('Charge')");
    // Refund is outside the new list, so the domain check still rejects it.
    EXPECT_THROW(db.Execute("insert into FINANCIALCUSTPAYMENT (PAYMENTTYPE) values ('Refund')"), LinkError);
}

// A file from before error recovery, or from before the link remembered its
// postings, gets the missing table on connect.
TEST(SchemaUpgrade, AFileWithoutATableOfTheLinksOwnGetsIt) {
    // Each table is dropped from a fresh delivered copy, and the next connect must send its exact
    // create statement.
    for (const auto& [table, statement] :
         {std::pair{QStringLiteral("FINANCIALMESSAGESETS"), MessageSetTableStatement()},
          std::pair{QStringLiteral("LINKPOSTING"), PostingMemoryTableStatement()}}) {
        SCOPED_TRACE(table.toStdString());
        DatabaseCopy copy(fixtures::DeliveredDatabase());
        StagingDatabase db;
        db.Connect(copy.Path(), "masterkey");
        db.Execute("DROP TABLE " + table);
        db.Disconnect();
        // Hooked after the disconnect, so only the second connect's statements are recorded.
        SentStatements sent(db);
        db.Connect(copy.Path(), "masterkey");
        EXPECT_TRUE(sent.list.contains(statement));
        EXPECT_TRUE(db.TableExists(table));
    }
}

TEST(SchemaUpgrade, UpToDateFileGetsOnlyTheDomainStatements) {
    const QString older = fixtures::FixtureDatabase("older-shape.fdb");
    // Whether delivered or already upgraded once, a file gets nothing but the domain statements on
    // its next connect.
    for (const QString& source : {fixtures::DeliveredDatabase(), older}) {
        SCOPED_TRACE(source.toStdString());
        DatabaseCopy copy(source);
        StagingDatabase db;
        db.Connect(copy.Path(), "masterkey");
        db.Disconnect();
        SentStatements sent(db);
        db.Connect(copy.Path(), "masterkey");
        EXPECT_EQ(sent.list, kDomainStatements);
    }
}

TEST(SchemaUpgrade, DeliveredCarriedTablesMatchTheCarriedDefinitions) {
    DatabaseCopy copy;
    StagingDatabase db;
    db.Connect(copy.Path(), "masterkey");
    for (const QString table : {"FINANCIALHISTORY", "FINANCIALPURCHASEINVOICES", "FINANCIALPURCHASERECEIPTS",
                                "FINANCIALSUPPLIERS"}) {
        QStringList carried;
        // Takes the first word of each line after the CREATE TABLE line. The delivered file and
        // CreateTableLines must therefore list the same columns in the same order.
        for (const QString& line : CreateTableLines(table).mid(1)) carried.append(line.section(' ', 0, 0));
        EXPECT_EQ(db.GetColumnNames(table), carried) << table.toStdString();
    }
    // The exact text matters, because the first test expects the upgrade to send this statement
    // unchanged.
    EXPECT_EQ(CreateTableStatement("FINANCIALHISTORY"),
              "CREATE TABLE FINANCIALHISTORY (\nQUICKBOOKSID VARCHAR (50) CHARACTER SET NONE COLLATE NONE,\n"
              "TARVOLAID DOUBLE PRECISION,\nSYSUNIQUEID DOUBLE PRECISION,\nTABLENAME     VARCHAR(31),\n"
              "KEYVALUE      VARCHAR(50));");
}

// An index the engine refuses (here its name is taken by an index of another
// table, as on a customer's own file) is left out and named; the rest of the
// upgrade, the domain statements included, still runs and the file opens.
TEST(SchemaUpgrade, RefusedIndexIsLeftOutAndNamed) {
    DatabaseCopy copy(fixtures::DeliveredDatabase());
    StagingDatabase db;
    db.Connect(copy.Path(), "masterkey");  // every index in place
    db.Disconnect();
    {
        // Changes made through the raw connection run no upgrade. The new index on FINANCIALMASTER
        // takes the name the upgrade wants for FINANCIALINVENTORY.
        firebird::FirebirdConnection raw;
        raw.Open(copy.Path(), "SYSDBA", "masterkey");
        raw.Execute("DROP INDEX IX_INVENTORY_POSTING");
        raw.Execute("DROP INDEX IX_HISTORY_POSTING");
        raw.Execute("CREATE INDEX IX_INVENTORY_POSTING ON FINANCIALMASTER (BATCHFILENO)");
    }
    SentStatements sent(db);
    ASSERT_NO_THROW(db.Connect(copy.Path(), "masterkey"));
    EXPECT_TRUE(db.IsConnected());
    // Exactly one note, for the refused index. IX_HISTORY_POSTING, dropped as well, is made again
    // without a note.
    ASSERT_EQ(db.UpgradeNotes().size(), 1) << db.UpgradeNotes().join('\n').toStdString();
    EXPECT_TRUE(db.UpgradeNotes().first().startsWith(
        "The index IX_INVENTORY_POSTING on FINANCIALINVENTORY could not be created: "))
        << db.UpgradeNotes().first().toStdString();
    EXPECT_TRUE(sent.list.contains(
        "CREATE INDEX IX_HISTORY_POSTING ON FINANCIALHISTORY (TARVOLAID, TABLENAME, KEYVALUE)"))
        << "the indexes after the refused one are still made";
    EXPECT_EQ(sent.list.mid(sent.list.size() - kDomainStatements.size()), kDomainStatements);

    // Every connection meets the same refusal and opens all the same.
    db.Disconnect();
    // The clashing index stays, so this connect is refused again. Notes still number one, so they
    // do not pile up across connects.
    db.Connect(copy.Path(), "masterkey");
    EXPECT_EQ(db.UpgradeNotes().size(), 1);
}

TEST(SchemaUpgrade, RejectedStatementFailsTheConnectAndKeepsWhatRan) {
    DatabaseCopy copy(fixtures::FixtureDatabase("older-shape.fdb"));
    {
        firebird::FirebirdConnection raw;
        raw.Open(copy.Path(), "SYSDBA", "masterkey");
        // Without this table its currency statements fail, and unlike a refused index, that fails
        // the whole Connect.
        raw.Execute("DROP TABLE FINANCIALSALESINVOICES");
    }
    StagingDatabase db;
    try {
        db.Connect(copy.Path(), "masterkey");
        FAIL() << "the upgrade of a file without FINANCIALSALESINVOICES must fail";
    } catch (const LinkError& e) {
        EXPECT_TRUE(e.message().contains("FINANCIALSALESINVOICES")) << e.message().toStdString();
    }
    // A failed upgrade leaves the database disconnected.
    EXPECT_FALSE(db.IsConnected());

    {
        firebird::FirebirdConnection raw;
        raw.Open(copy.Path(), "SYSDBA", "masterkey");
        // A bare table is enough for the currency columns to be added on the retry.
        raw.Execute(
            "CREATE TABLE FINANCIALSALESINVOICES (INVOICENUMBER VARCHAR(15), SYSUNIQUEID DOUBLE PRECISION)");
    }
    SentStatements sent(db);
    db.Connect(copy.Path(), "masterkey");
    // Steps that ran before the failure stay committed and are not sent again, while the retry
    // does reach the sales invoice columns.
    EXPECT_FALSE(sent.list.join('\n').contains("ALTER TABLE FINANCIALHISTORY"))
        << "history columns were committed the first time";
    EXPECT_TRUE(sent.list.contains("ALTER TABLE FINANCIALSALESINVOICES ADD CURRENCYCODE VARCHAR(3)"));
}

}  // namespace

/*
 * Tests JournalQueries, which lists the postings of a staged table as PostingKeys and reads each
 * posting's debit lines, credit lines and id. Also tests the SQL text builders and the comma-text
 * helpers used for key texts. The Queries fixture stages rows one at a time, giving each an
 * increasing SYSUNIQUEID, so the sums that PostingId returns can be predicted. The last test
 * checks that a module-wide query read once and indexed by PostingRowIndex gives every posting
 * exactly the rows of its own per-posting queries.
 */
#include <gtest/gtest.h>

#include "StagingFixture.h"
#include "store/staging/JournalQueries.h"
#include "store/staging/JournalQueryTexts.h"
#include "store/staging/PostingRowIndex.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;

namespace tarvolaqb {
// Lets Google Test print a PostingKey as its text in failure messages; it sits in the key's
// namespace so argument-dependent lookup finds it.
void PrintTo(const PostingKey& key, std::ostream* os) {
    *os << key.Text().toStdString();
}
}  // namespace tarvolaqb

namespace {

const QDate kDay(2021, 3, 7);

class Queries : public ::testing::Test {
protected:
    void SetUp() override { db.Connect(copy.Path(), "masterkey"); }

    // One staged row: the given columns, the next SYSUNIQUEID.
    void Stage(const QString& table, QVariantMap values) {
        // Ids run 1, 2, 3 in staging order and are stored as doubles. For example, the first two
        // deposits get 1 and 2, so their posting id sums to 3.
        values.insert("SYSUNIQUEID", double(++nextId));
        QStringList markers;
        // keys() returns the columns in sorted order, and the same list builds both the column
        // list and the markers, so each marker lines up with its column.
        for (const QString& column : values.keys()) markers.append(":" + column);
        db.Execute(
            "insert into " + table + " (" + values.keys().join(',') + ") values (" + markers.join(',') + ")",
            values);
    }

    fixtures::DatabaseCopy copy;
    StagingDatabase db;
    JournalQueries queries{db};
    int nextId = 0;
};

// Every deposit shares customer, date and debit centre, so only the deposit number and credit
// centre tell rows apart.
QVariantMap Deposit(const char* number, const char* credit, double value) {
    return {{"DEPOSITNUMBER", number},        {"CUSTOMER", "C1"},
            {"TRANSACTIONDATE", kDay},        {"DEBITCOSTCENTRECODE", "1000"},
            {"CREDITCOSTCENTRECODE", credit}, {"FINANCIALVALUE", value}};
}

TEST_F(Queries, DepositSumsDebitsAndSplitsCreditsByCostCentre) {
    Stage("FINANCIALCUSTDEPOSIT", Deposit("D1", "2000", 10.00));
    Stage("FINANCIALCUSTDEPOSIT", Deposit("D1", "2100", 5.50));
    Stage("FINANCIALCUSTDEPOSIT", Deposit("D2", "2000", 1.00));

    const QList<PostingKey> keys = queries.ListPostingKeys("FINANCIALCUSTDEPOSIT");
    // Deposits have no tax code, so each key's third item is empty and one key exists per deposit
    // number.
    ASSERT_EQ(keys, (QList<PostingKey>{{"D1", kDay, {}}, {"D2", kDay, {}}}));

    const SqlRows debit = queries.DebitLines("FINANCIALCUSTDEPOSIT", keys[0]);
    ASSERT_EQ(debit.size(), 1);
    // Both D1 rows share a debit centre, so their values sum into one debit row: 10.00 + 5.50 =
    // 15.50.
    EXPECT_EQ(debit.Value(0, "FINANCIALVALUE").toDouble(), 15.50);
    const SqlRows credit = queries.CreditLines("FINANCIALCUSTDEPOSIT", keys[0]);
    ASSERT_EQ(credit.size(), 2);
    // Credit lines are split by credit cost centre, and the test expects 2000 before 2100.
    EXPECT_EQ(credit.Value(0, "CREDITCOSTCENTRECODE").toString() +
                  credit.Value(1, "CREDITCOSTCENTRECODE").toString(),
              QStringLiteral("20002100"));
    EXPECT_EQ(queries.PostingId("FINANCIALCUSTDEPOSIT", keys[0]).toDouble(), 1.0 + 2.0);
    // A posting that no staged row has gives a null id.
    EXPECT_TRUE(queries.PostingId("FINANCIALCUSTDEPOSIT", {"D9", kDay, {}}).isNull());
}

TEST_F(Queries, TaxCodesSplitSalesInvoicesBothSidesAndFreightOnTheCreditSide) {
    for (const char* table : {"FINANCIALSALESINVOICES", "FINANCIALSALESFREIGHT"}) {
        // Invoice rows hold their amount in FINANCIALINCOME, freight rows in FINANCIALVALUE.
        const char* value = QString(table).endsWith("INVOICES") ? "FINANCIALINCOME" : "FINANCIALVALUE";
        for (const char* tax : {"GST", "FRE"})
            Stage(table, {{"INVOICENUMBER", "I1"},
                          {"INVOICECUSTOMER", "C1"},
                          {"TRANSACTIONDATE", kDay},
                          {"TAXCODE", tax},
                          {"DEBITCOSTCENTRECODE", "1200"},
                          {"CREDITCOSTCENTRECODE", "4000"},
                          {value, 100.0},
                          {"FINANCIALTAX", 15.0}});
    }
    const QList<PostingKey> invoices = queries.ListPostingKeys("FINANCIALSALESINVOICES");
    // In the order of the grouped debit query.
    ASSERT_EQ(invoices, (QList<PostingKey>{{"I1", kDay, "FRE"}, {"I1", kDay, "GST"}}));
    for (const PostingKey& key : invoices) {
        const SqlRows debit = queries.DebitLines("FINANCIALSALESINVOICES", key);
        const SqlRows credit = queries.CreditLines("FINANCIALSALESINVOICES", key);
        ASSERT_EQ(debit.size(), 1);
        ASSERT_EQ(credit.size(), 1);
        EXPECT_EQ(debit.Value(0, "TAXCODE").toString(), key.taxCode);
        // Each tax code's posting has a single credit row holding only its own 100.
        EXPECT_EQ(credit.Value(0, "FINANCIALINCOME").toDouble(), 100.0);
    }

    const QList<PostingKey> freight = queries.ListPostingKeys("FINANCIALSALESFREIGHT");
    // Freight keys carry no tax code, so both rows fall into one posting: the debit sums to 100 +
    // 100 = 200, while the credit side keeps one row per tax code.
    ASSERT_EQ(freight, (QList<PostingKey>{{"I1", kDay, {}}}));
    const SqlRows debit = queries.DebitLines("FINANCIALSALESFREIGHT", freight[0]);
    ASSERT_EQ(debit.size(), 1);
    EXPECT_EQ(debit.Value(0, "FINANCIALVALUE").toDouble(), 200.0);
    EXPECT_EQ(queries.CreditLines("FINANCIALSALESFREIGHT", freight[0]).size(), 2);
}

TEST_F(Queries, PurchaseReceiptWithTwoExchangeRatesHasTwoDebitRows) {
    for (double rate : {1.0, 0.65})
        Stage("FINANCIALPURCHASERECEIPTS", {{"ORDERNUMBER", "PO1"},
                                            {"SUPPLIER", "S1"},
                                            {"TRANSACTIONDATE", kDay},
                                            {"DEBITCOSTCENTRECODE", "1300"},
                                            {"CURRENCYCODE", "AUD"},
                                            {"EXCHANGERATE", rate},
                                            {"FINANCIALCOST", 10.0}});
    const QList<PostingKey> keys = queries.ListPostingKeys("FINANCIALPURCHASERECEIPTS");
    ASSERT_EQ(keys.size(), 1);
    // One posting still gives two debit rows because the exchange rate splits the debit groups.
    EXPECT_EQ(queries.DebitLines("FINANCIALPURCHASERECEIPTS", keys[0]).size(), 2);
}

TEST_F(Queries, SuppliersGiveOneKeyPerNameDatedToday) {
    for (const char* name : {"Acme", "Smith, Jones & Co", "Acme"})
        Stage("FINANCIALSUPPLIERS", {{"SUPPLIER", name}});
    const QDate today(2026, 12, 14);
    // Supplier rows staged here have no transaction date, and every key takes the date passed in.
    const QList<PostingKey> keys = queries.ListPostingKeys("FINANCIALSUPPLIERS", today);
    // The duplicate Acme rows collapse into one key.
    ASSERT_EQ(keys, (QList<PostingKey>{{"Acme", today, {}}, {"Smith, Jones & Co", today, {}}}));
    // The comma inside the name must not split the key when its rows are looked up.
    EXPECT_EQ(queries.DebitLines("FINANCIALSUPPLIERS", keys[1]).size(), 1)
        << "the key with a comma finds its row";
}

TEST_F(Queries, KeysKeepEveryItemWholeAndTheDateExact) {
    // A key value with a comma, a date a two-digit year would misread, a key
    // differing only in letter case: each stays its own posting and finds its rows.
    const QDate century(1999, 12, 31);
    for (const char* order : {"Smith, Jones", "inv1", "INV1"})
        Stage("FINANCIALPURCHASEVAR", {{"ORDERNUMBER", order},
                                       {"TRANSACTIONDATE", century},
                                       {"DEBITCOSTCENTRECODE", "1"},
                                       {"FINANCIALCOST", 1.0}});
    const QList<PostingKey> keys = queries.ListPostingKeys("FINANCIALPURCHASEVAR");
    ASSERT_EQ(keys.size(), 3);
    QStringList entries;
    for (const PostingKey& key : keys) {
        EXPECT_EQ(key.transactionDate, century);
        EXPECT_EQ(queries.DebitLines("FINANCIALPURCHASEVAR", key).size(), 1) << key.Text().toStdString();
        entries.append(key.Text());
    }
    EXPECT_TRUE(keys.contains(PostingKey{"Smith, Jones", century, {}}));
    // Items gives the key value whole and the date with a four-digit year; an empty tax code adds
    // no item.
    EXPECT_EQ((PostingKey{"Smith, Jones", century, {}}).Items(), QStringList({"Smith, Jones", "1999-12-31"}));
    // Key texts that contain commas survive a round trip through the comma-text helpers.
    EXPECT_EQ(FromCommaText(ToCommaText(entries)), entries);
}

TEST(CommaText, EntriesRoundTrip) {
    // The cases cover an empty list, an empty entry, and entries with commas, quotes, spaces and
    // tabs.
    const QStringList cases[] = {
        {},
        {"plain"},
        {"a,b", "say \"hi\"", "two words", "tab\there", "", "x"},
        {"\"", ",", " "},
    };
    for (const QStringList& entries : cases)
        EXPECT_EQ(FromCommaText(ToCommaText(entries)), entries) << entries.join('|').toStdString();
    // Entries holding a space or quote are wrapped in quotes with inner quotes doubled; plain
    // entries stay bare.
    EXPECT_EQ(ToCommaText({"a b", "c", "d\"e"}), QStringLiteral("\"a b\",c,\"d\"\"e\""));
}

TEST(JournalQueryTexts, SalesInvoicePostingReadsLineByLine) {
    // A lower-case table name is upper-cased in the SQL; the markers FLT, TRANSDATE and TAXCODE
    // carry the key's parts.
    EXPECT_EQ(JournalQueries::DebitLinesSql("financialsalesinvoices"),
              "select sum(FINANCIALINCOME) as FINANCIALINCOME, sum(FINANCIALTAX) as "
              "FINANCIALTAX,INVOICENUMBER,TAXCODE,"
              "INVOICECUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE from FINANCIALSALESINVOICES\n"
              "where INVOICENUMBER=:FLT\nand TRANSACTIONDATE=:TRANSDATE\nand TAXCODE=:TAXCODE\n"
              " group by INVOICENUMBER,INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,DEBITCOSTCENTRECODE");
    EXPECT_EQ(CreditLinesGrouping("FINANCIALJOBWIPVAR"),
              QStringLiteral(" group by ORDERNUMBER,CUSTOMER,TRANSACTIONDATE,CREDITCOSTCENTRECODE"));
    // Purchase invoice credit lines are ordered by batch instead of grouped.
    EXPECT_EQ(CreditLinesGrouping("FINANCIALPURCHASEINVOICES"), QStringLiteral(" order By INVOICEBATCHNO"));
    EXPECT_EQ(PostingIdSelect("FINANCIALINVENTORY"),
              QStringLiteral("select sum(SYSUNIQUEID) as TVLRECID from FINANCIALINVENTORY"));
    // Tables without a posting id get an empty select text, and CREDITTERMS has no debit select
    // either.
    for (const char* none : {"FINANCIALSUPPLIERS", "CREDITTERMS"})
        EXPECT_TRUE(PostingIdSelect(none).isEmpty()) << none;
    EXPECT_TRUE(DebitLinesSelect("CREDITTERMS").isEmpty());
}

TEST_F(Queries, InvoiceLinesAndTheirPostingId) {
    // Staged ids are B2C = 1, B1 = 2 and B1 = 3.
    for (const char* batch : {"B2C", "B1", "B1"})
        Stage("FINANCIALPURCHASEINVOICES", {{"INVOICEBATCHNO", batch}, {"TRANSACTIONDATE", kDay}});
    const SqlRows lines = queries.InvoiceLines();
    ASSERT_EQ(lines.size(), 3);
    // Lines are ordered by batch, so a B1 line comes first.
    EXPECT_EQ(lines.Value(0, "INVOICEBATCHNO").toString(), QStringLiteral("B1"));
    // The two B1 rows have ids 2 and 3, which sum to 5.
    EXPECT_EQ(queries.InvoicePostingId("B1").toDouble(), 2.0 + 3.0);
}

// The rows of a posting as one module-wide query gives them, each as text.
QStringList Picked(const PostingRowIndex& index, const PostingKey& key) {
    QStringList rows;
    // RowsOf gives indices into the one shared module result, not copies of its rows.
    for (const qsizetype i : index.RowsOf(key)) {
        QStringList values;
        for (const QVariant& value : index.Rows().Row(i))
            values.append(value.isNull() ? "<null>" : value.toString());
        rows.append(values.join('|'));
    }
    return rows;
}

// Renders every row of a result as text, with null shown as "<null>", so both sides compare in the
// same form as Picked.
QStringList Rows(const SqlRows& rows) {
    QStringList texts;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList values;
        for (const QVariant& value : rows.Row(i)) values.append(value.isNull() ? "<null>" : value.toString());
        texts.append(values.join('|'));
    }
    return texts;
}

// A module read once answers every posting as its own queries do: several
// groups per posting in the engine's order, keys differing in letter case or
// trailing blanks only, a key, date or tax code that is null, a posting per
// tax code; also for keys no staged row has.
TEST_F(Queries, AModuleReadOnceGivesEachPostingTheRowsOfItsOwnQueries) {
    const QDate other(2021, 3, 8);
    struct Row {
        const char* key;
        QDate date;
        const char* tax;
        const char* customer;
        const char* debit;
        const char* credit;
        double value;
    };
    // Under I1 and kDay with GST there are two customers and two centre pairs, which give several
    // groups per posting. The other rows vary tax code, trailing blank, letter case, date, a null
    // key, a null date, a null tax code, and a null customer and credit centre.
    const QList<Row> rows = {
        {"I1", kDay, "GST", "C2", "1200", "4000", 10},    {"I1", kDay, "GST", "C1", "1210", "4100", 20},
        {"I1", kDay, "FRE", "C1", "1200", "4000", 30},    {"I1 ", kDay, "GST", "C1", "1200", "4000", 40},
        {"i1", kDay, "GST", "C1", "1200", "4000", 50},    {"I1", other, "GST", "C1", "1200", "4000", 60},
        {nullptr, kDay, "GST", "C1", "1200", "4000", 70}, {"I2", QDate(), "GST", "C1", "1200", "4000", 80},
        {"I3", kDay, nullptr, "C1", "1200", "4000", 90},  {"I3", kDay, "GST", nullptr, "1200", nullptr, 100},
    };
    // Both tables get the same rows; only the invoices table takes TAXCODE.
    for (const char* table : {"FINANCIALSALESINVOICES", "FINANCIALCUSTDEPOSIT"}) {
        SCOPED_TRACE(table);
        const bool invoices = QString(table).endsWith("INVOICES");
        const QString key = invoices ? "INVOICENUMBER" : "DEPOSITNUMBER";
        for (const Row& row : rows) {
            QVariantMap values{{"TRANSACTIONDATE", row.date.isValid() ? QVariant(row.date) : QVariant()},
                               {invoices ? "INVOICECUSTOMER" : "CUSTOMER",
                                row.customer ? QVariant(row.customer) : QVariant()},
                               {"DEBITCOSTCENTRECODE", row.debit},
                               {"CREDITCOSTCENTRECODE", row.credit ? QVariant(row.credit) : QVariant()},
                               {invoices ? "FINANCIALINCOME" : "FINANCIALVALUE", row.value}};
            values.insert(key, row.key ? QVariant(row.key) : QVariant());
            if (invoices) {
                values.insert("TAXCODE", row.tax ? QVariant(row.tax) : QVariant());
                values.insert("FINANCIALTAX", 1.0);
            }
            Stage(table, values);
        }
        // Each module-wide query runs once and is indexed by posting, then compared with the
        // per-posting queries below.
        const PostingRowIndex debit(table, queries.ModuleDebitLines(table));
        const PostingRowIndex credit(table, queries.ModuleCreditLines(table));
        const PostingRowIndex ids(table, queries.ModulePostingIds(table));
        QList<PostingKey> keys = queries.ListPostingKeys(table);
        // The staged rows must yield at least five distinct keys.
        ASSERT_GE(keys.size(), 5);
        // These added keys have a trailing blank, an unknown number, a null date, an empty number
        // or an empty tax code, so the index must agree with the per-posting queries even where it
        // finds nothing.
        keys << PostingKey{"I1 ", kDay, "GST"} << PostingKey{"I9", kDay, "GST"}
             << PostingKey{"I1", QDate(), "GST"} << PostingKey{"", kDay, "GST"} << PostingKey{"I3", kDay, ""};
        for (const PostingKey& posting : keys) {
            SCOPED_TRACE(posting.Text().toStdString());
            EXPECT_EQ(Picked(debit, posting), Rows(queries.DebitLines(table, posting)));
            EXPECT_EQ(Picked(credit, posting), Rows(queries.CreditLines(table, posting)));
            // Only the first indexed id row is compared; its nullness and value must both match
            // PostingId.
            const QList<qsizetype> first = ids.RowsOf(posting);
            const QVariant id = first.isEmpty() ? QVariant() : ids.Rows().Row(first.first()).value(0);
            const QVariant expected = queries.PostingId(table, posting);
            EXPECT_EQ(id.isNull(), expected.isNull());
            EXPECT_EQ(id.toDouble(), expected.toDouble());
        }
    }
}

}  // namespace

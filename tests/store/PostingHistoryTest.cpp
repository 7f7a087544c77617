/*
 * Tests PostingHistory on a copied staging database. It records a posting's accounting id under
 * table, key and posting id. It then judges a posting as already posted by checking the recorded
 * id against the company file's current bill or journal ids. SetUp connects first, and Posted
 * passes the fixture's bills and journals, which a test may reassign to model ids deleted from the
 * company file.
 */
#include <gtest/gtest.h>

#include "StagingFixture.h"
#include "core/LinkError.h"
#include "store/staging/PostingHistory.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;

namespace {

class History : public ::testing::Test {
protected:
    void SetUp() override { db.Connect(copy.Path(), "masterkey"); }

    // Reads bills and journals at call time, so reassigning either set changes the answer.
    bool Posted(const QString& table, const QString& key, double tvlRecId) {
        return history.IsAlreadyPosted(table, key, tvlRecId, bills, journals);
    }
    SqlRows Rows() {
        return db.Select("select QUICKBOOKSID, TABLENAME, KEYVALUE from FINANCIALHISTORY order by 1");
    }

    fixtures::DatabaseCopy copy;
    StagingDatabase db;
    PostingHistory history{db};
    AccountingIdSet bills{QStringList{"BILL-1"}};
    // BILL-9 sits among the journal ids and not the bill ids, so a test can show that purchase
    // invoices are checked against the bill set alone.
    AccountingIdSet journals{QStringList{"JE-1", "BILL-9"}};
};

TEST_F(History, PostedOnlyWhileTheRecordedIdIsInTheCompanyFile) {
    history.RecordPostingHistory("je-1", "FINANCIALCUSTDEPOSIT", 3.0, "D1");
    EXPECT_TRUE(Posted("FINANCIALCUSTDEPOSIT", "D1", 3.0)) << "ids compare without regard to case";
    // A differing key, posting id or table each means not posted, even with the id present.
    for (const auto& [table, key, id] :
         {std::tuple{"FINANCIALCUSTDEPOSIT", "D2", 3.0}, std::tuple{"FINANCIALCUSTDEPOSIT", "D1", 4.0},
          std::tuple{"FINANCIALJOBISSUES", "D1", 3.0}})
        EXPECT_FALSE(Posted(table, key, id)) << table << " " << key << " " << id;

    // Deleted in the company file: not posted; sent and recorded again, it is.
    journals = AccountingIdSet(QStringList{"JE-2"});
    // JE-1 has left the journal set, so the record is not posted, though its history row remains.
    EXPECT_FALSE(Posted("FINANCIALCUSTDEPOSIT", "D1", 3.0));
    history.RecordPostingHistory("JE-2", "FINANCIALCUSTDEPOSIT", 3.0, "D1");
    EXPECT_TRUE(Posted("FINANCIALCUSTDEPOSIT", "D1", 3.0));
    EXPECT_EQ(Rows().size(), 2) << "without SYSUNIQUEID every recording adds a row";
}

// A posting whose SYSUNIQUEIDs are all null sums to null: it is recorded and
// found under 0, never under a NULL that no comparison matches.
TEST_F(History, ANullPostingIdCountsAsZero) {
    // A null posting id is stored as 0.0. Asking with null or with 0 finds it, while RecordedIds
    // under 1.0 finds nothing.
    history.RecordPostingHistory("JE-1", "FINANCIALCUSTDEPOSIT", QVariant(), "D1");
    EXPECT_EQ(db.Select("select TARVOLAID from FINANCIALHISTORY").Value(0, "TARVOLAID"), QVariant(0.0));
    EXPECT_TRUE(history.IsAlreadyPosted("FINANCIALCUSTDEPOSIT", "D1", QVariant(), bills, journals));
    EXPECT_TRUE(Posted("FINANCIALCUSTDEPOSIT", "D1", 0.0));
    EXPECT_EQ(history.RecordedIds("FINANCIALCUSTDEPOSIT", "D1", QVariant()), QStringList{"JE-1"});
    EXPECT_EQ(history.RecordedIds("FINANCIALCUSTDEPOSIT", "D1", 1.0), QStringList());
}

TEST_F(History, InvoicesCompareWithBillIdsAndSuppliersAreNeverPosted) {
    history.RecordPostingHistory("BILL-9", "FINANCIALPURCHASEINVOICES", 7.0, "B1");
    EXPECT_FALSE(Posted("FINANCIALPURCHASEINVOICES", "B1", 7.0)) << "BILL-9 is only among the journal ids";
    history.RecordPostingHistory("BILL-1", "FINANCIALPURCHASEINVOICES", 8.0, "B2");
    EXPECT_TRUE(Posted("FINANCIALPURCHASEINVOICES", "B2", 8.0));

    db.Execute(
        "insert into FINANCIALHISTORY (QUICKBOOKSID, TARVOLAID, TABLENAME, KEYVALUE) "
        "values ('JE-1', 1, 'FINANCIALSUPPLIERS', 'Acme')");
    // Written straight into the table so the row exists. A supplier still never counts as posted.
    EXPECT_FALSE(Posted("FINANCIALSUPPLIERS", "Acme", 1.0));
}

TEST_F(History, RewriteTouchesOnlyThePostingsOwnRow) {
    // A database that fills SYSUNIQUEID itself: the count sees the posting's
    // row and the recording rewrites it instead of adding one.
    db.Execute("CREATE GENERATOR GEN_HISTORY");
    // The trigger numbers each new history row. The third recording, with the same table, key and
    // posting id as the first, finds that row and rewrites it, so two rows remain.
    db.Execute(
        "CREATE TRIGGER HISTORY_ID FOR FINANCIALHISTORY BEFORE INSERT AS BEGIN "
        "NEW.SYSUNIQUEID = GEN_ID(GEN_HISTORY, 1); END");
    history.RecordPostingHistory("JE-1", "FINANCIALCUSTDEPOSIT", 5.0, "D1");
    history.RecordPostingHistory("BILL-1", "FINANCIALPURCHASEINVOICES", 5.0, "B1");
    history.RecordPostingHistory("JE-3", "FINANCIALCUSTDEPOSIT", 5.0, "D1");

    const SqlRows rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    // Ordered by QUICKBOOKSID, BILL-1 comes before JE-3, and JE-1 was overwritten.
    EXPECT_EQ(rows.Value(0, "QUICKBOOKSID").toString(), QStringLiteral("BILL-1"));
    EXPECT_EQ(rows.Value(0, "TABLENAME").toString(), QStringLiteral("FINANCIALPURCHASEINVOICES"));
    EXPECT_EQ(rows.Value(1, "QUICKBOOKSID").toString(), QStringLiteral("JE-3"));
}

TEST_F(History, KeyLongerThanTheColumnIsTheEnginesError) {
    // 51 characters exceed the 50 of KEYVALUE, and the database's refusal reaches the caller as a
    // LinkError.
    EXPECT_THROW(history.RecordPostingHistory("JE-1", "FINANCIALCUSTDEPOSIT", 1.0, QString(51, 'k')),
                 LinkError);
}

}  // namespace

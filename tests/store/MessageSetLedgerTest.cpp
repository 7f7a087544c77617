#include <gtest/gtest.h>

#include "StagingFixture.h"
#include "store/staging/MessageSetLedger.h"
#include "store/staging/PostingHistory.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;

namespace {

class Ledger : public ::testing::Test {
protected:
    void SetUp() override { db.Connect(copy.Path(), "masterkey"); }

    static PendingMessageSet Set(const QString& id, const QString& key) {
        return {id,        QStringLiteral("FINANCIALINVENTORY"), key,
                1.0,       QStringLiteral("JournalEntry"),       QStringLiteral("2026-12-04"),
                QString(), QStringLiteral("digest-") + key};
    }
    static QStringList Ids(const QList<PendingMessageSet>& sets) {
        QStringList ids;
        for (const PendingMessageSet& set : sets) ids.append(set.messageSetId);
        return ids;
    }
    int TableRows() { return db.Select("select count(*) from FINANCIALMESSAGESETS").Row(0).value(0).toInt(); }
    QStringList HistoryIds() {
        const SqlRows rows = db.Select("select QUICKBOOKSID from FINANCIALHISTORY order by 1");
        QStringList ids;
        for (qsizetype i = 0; i < rows.size(); ++i) ids.append(rows.Row(i).value(0).toString());
        return ids;
    }

    fixtures::DatabaseCopy copy;
    StagingDatabase db;
    PostingHistory history{db};
};

// Accepted, refused and unanswered adds: after the flush only the unanswered
// one is open, the accepted one is in the history, and the table holds
// nothing but the open record.
TEST_F(Ledger, FlushKeepsOnlyTheRecordsWhoseAddsFateIsUnknown) {
    MessageSetLedger ledger(db, history);
    ledger.Open(Set("SET-A", "A"));
    ledger.Settle(Set("SET-A", "A"), true, "JE-A");
    ledger.Open(Set("SET-B", "B"));
    ledger.Settle(Set("SET-B", "B"), false, QString());
    ledger.Open(Set("SET-C", "C"));  // its answer never came
    ledger.Flush();

    EXPECT_EQ(Ids(ledger.Pending()), QStringList{"SET-C"});
    EXPECT_EQ(HistoryIds(), QStringList{"JE-A"});
    EXPECT_EQ(TableRows(), 1);
    const PendingMessageSet kept = ledger.Pending().value(0);
    EXPECT_EQ(kept.keyValue, "C");
    EXPECT_EQ(kept.contentDigest, "digest-C");

    ledger.Settle(kept, true, "JE-C");
    ledger.Flush();
    EXPECT_TRUE(ledger.Pending().isEmpty());
    EXPECT_EQ(TableRows(), 0);
    EXPECT_EQ(HistoryIds(), (QStringList{"JE-A", "JE-C"}));
}

// A process that dies keeps the outcomes committed so far: the outcome of an
// add is committed with the next record, so only the last add, whose outcome
// was still held, is open for the next run.
TEST_F(Ledger, AfterAKillTheRecordsWithoutACommittedOutcomeAreOpen) {
    {
        MessageSetLedger ledger(db, history);
        ledger.Open(Set("SET-A", "A"));
        ledger.Settle(Set("SET-A", "A"), true, "JE-A");
        ledger.Open(Set("SET-B", "B"));  // commits A's outcome
        ledger.Settle(Set("SET-B", "B"), true, "JE-B");
        ledger.Open(Set("SET-C", "C"));                  // commits B's outcome
        ledger.Settle(Set("SET-C", "C"), true, "JE-C");  // held when the process dies
    }
    MessageSetLedger next(db, history);
    EXPECT_EQ(Ids(next.Pending()), QStringList{"SET-C"});
    EXPECT_EQ(HistoryIds(), (QStringList{"JE-A", "JE-B"}));
}

}  // namespace

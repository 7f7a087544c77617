#include <gtest/gtest.h>

#include "StagingFixture.h"
#include "store/staging/MessageSetLedger.h"
#include "store/staging/PostingHistory.h"
#include "store/staging/PostingMemory.h"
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

// An earlier version wrote the memory's row before the add left and ended
// a record by a bare row once the history held its outcome. Its records
// still open when this version takes over are settled its way: the memory's
// row completed (or removed when the add is not in the company file), never
// written twice; its bare end rows only go.
TEST_F(Ledger, RecordsAnEarlierVersionLeftAreSettledItsWay) {
    const char* record =
        "insert into FINANCIALMESSAGESETS (MESSAGESETID,TABLENAME,KEYVALUE,TARVOLAID,OBJECTNAME,TXNDATE,"
        "CONTENTDIGEST) values ('%1','FINANCIALINVENTORY','%2',1,'JournalEntry','2026-12-04','digest-%2')";
    const char* memoryRow =
        "insert into LINKPOSTING "
        "(MESSAGESETID,BATCHNO,BATCHFILE,TABLENAME,KEYVALUE,TARVOLAID,TXNKIND,TXNDATE,"
        "DEBITTOTAL,CREDITTOTAL) values "
        "('%1','1001','TVL_1001.dat','FINANCIALINVENTORY','%2',1,'JournalEntry',"
        "'2026-12-04',5,5)";
    for (const char* key : {"A", "B", "C"}) {
        db.Execute(QString(record).arg(QStringLiteral("OLD-") + key, key));
        db.Execute(QString(memoryRow).arg(QStringLiteral("OLD-") + key, key));
    }
    db.Execute(
        "insert into FINANCIALMESSAGESETS (MESSAGESETID) values ('OLD-C')");  // settled by that version
    PostingMemory memory(db);
    MessageSetLedger ledger(db, history, &memory);
    const QList<PendingMessageSet> open = ledger.Pending();
    ASSERT_EQ(Ids(open), (QStringList{"OLD-A", "OLD-B"}));
    ledger.Settle(open[0], true, "JE-A", {"4", "t"});
    ledger.Settle(open[1], false, QString());
    ledger.Flush();

    EXPECT_EQ(TableRows(), 0);
    EXPECT_EQ(HistoryIds(), QStringList{"JE-A"});
    const SqlRows rows =
        db.Select("select MESSAGESETID, TXNID, EDITSEQUENCE, DEBITTOTAL from LINKPOSTING order by 1");
    ASSERT_EQ(rows.size(), 2);  // B's add never arrived: its row went
    EXPECT_EQ(rows.Row(0), (QVariantList{"OLD-A", "JE-A", "4", 5.0}));
    EXPECT_EQ(rows.Row(1).value(0), QVariant("OLD-C"));
}

}  // namespace

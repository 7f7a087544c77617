#include <gtest/gtest.h>

#include "StagingFixture.h"
#include "store/staging/MessageSetLedger.h"
#include "store/staging/PostingHistory.h"
#include "store/staging/PostingMemory.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;

namespace {

class Memory : public ::testing::Test {
protected:
    void SetUp() override { db.Connect(copy.Path(), "masterkey"); }

    static PendingMessageSet Set(const QString& id, const QString& key,
                                 const QString& kind = "JournalEntry") {
        return {
            id,        QStringLiteral("FINANCIALINVENTORY"), key,  1.0, kind, QStringLiteral("2026-12-04"),
            QString(), QStringLiteral("digest-") + key,      12.5, 12.5};
    }
    // Each remembered posting of the batch as "key txnId editSequence".
    QStringList Postings(const QString& batch) {
        QStringList lines;
        for (const RememberedPosting& posting : memory.PostingsOfBatch(batch))
            lines.append(posting.keyValue + ' ' + posting.txnId + ' ' + posting.editSequence);
        lines.sort();
        return lines;
    }
    int Rows() { return db.Select("select count(*) from LINKPOSTING").Row(0).value(0).toInt(); }

    fixtures::DatabaseCopy copy;
    StagingDatabase db;
    PostingHistory history{db};
    PostingMemory memory{db};
};

// The memory is written with the history row from the ledger's record and
// outcome: an accepted add is remembered with its TxnID and version, a
// refused one leaves nothing, one whose answer never came is not remembered
// (not offered for undo) until the next run settles it. Outcomes a process
// that died had committed are written when the database is next opened.
TEST_F(Memory, RemembersWhatTheHistoryRecordsInTheSameTransactions) {
    memory.SetBatch("TVL_1001.dat");
    {
        MessageSetLedger ledger(db, history, &memory);
        ledger.Open(Set("SET-A", "A"));
        ledger.Settle(Set("SET-A", "A"), true, "JE-A", {"7", "2026-12-14T10:00:00+10:00"});
        ledger.Open(Set("SET-B", "B"));
        ledger.Settle(Set("SET-B", "B"), false, QString());
        ledger.Open(Set("SET-C", "C", "Bill"));
        ledger.Settle(Set("SET-C", "C", "Bill"), true, "BILL-C", {"3", "2026-12-14T10:00:01+10:00"});
        ledger.Open(Set("SET-D", "D"));  // the process dies: C's outcome is committed, D's unknown
    }
    db.Disconnect();
    db.Connect(copy.Path(), "masterkey");
    EXPECT_EQ(Postings("1001"), (QStringList{"A JE-A 7", "C BILL-C 3"}));
    EXPECT_EQ(Rows(), 2);
    const RememberedPosting bill = memory.PostingsOfBatch("1001").value(1);
    EXPECT_EQ(bill.batchFile, "TVL_1001.dat");
    EXPECT_EQ(bill.tableName, "FINANCIALINVENTORY");
    EXPECT_EQ(bill.txnDate, "2026-12-04");
    EXPECT_DOUBLE_EQ(bill.debitTotal, 12.5);
    EXPECT_TRUE(bill.posted.isValid());

    MessageSetLedger next(db, history, &memory);
    next.Settle(next.Pending().value(0), true, "JE-D", {"9", "2026-12-14T10:05:00+10:00"});
    next.Flush();
    EXPECT_EQ(Postings("1001"), (QStringList{"A JE-A 7", "C BILL-C 3", "D JE-D 9"}));
    EXPECT_TRUE(Postings("1002").isEmpty());
}

TEST_F(Memory, UndoMarksAndTheBatchList) {
    db.Execute("Insert into FINANCIALMASTER (BATCHFILENO) values('TVL_0990.dat')");
    memory.SetBatch("TVL_1001.dat");
    MessageSetLedger ledger(db, history, &memory);
    for (const char* key : {"A", "B"}) {
        ledger.Open(Set(QStringLiteral("SET-") + key, key));
        ledger.Settle(Set(QStringLiteral("SET-") + key, key), true, QStringLiteral("JE-") + key, {"1", "t"});
    }
    ledger.Flush();
    memory.MarkUndoStarted("SET-A");
    RememberedPosting a = memory.PostingsOfBatch("1001").value(0);
    EXPECT_TRUE(a.undoStarted.isValid());
    EXPECT_FALSE(a.IsUndone());
    memory.MarkUndone("SET-A");
    EXPECT_TRUE(memory.PostingsOfBatch("1001").value(0).IsUndone());

    const QList<RememberedBatch> batches = memory.Batches();
    ASSERT_EQ(batches.size(), 2);
    const auto byNumber = [&](const QString& number) {
        for (const RememberedBatch& batch : batches)
            if (batch.batchNumber == number) return batch;
        return RememberedBatch{};
    };
    EXPECT_EQ(byNumber("1001").postings, 2);
    EXPECT_EQ(byNumber("1001").undone, 1);
    EXPECT_DOUBLE_EQ(byNumber("1001").debitTotal, 25);
    EXPECT_FALSE(byNumber("1001").beforeMemory);
    EXPECT_TRUE(byNumber("0990").beforeMemory);
    EXPECT_TRUE(memory.BatchRegistered("0990"));
    EXPECT_FALSE(memory.BatchRegistered("0991"));
}

// Each batch file is a batch of its own, whatever its number: listed one
// row each, its postings asked by its name in any letter case, each posting
// with the company file it went to; undone only when all its postings are.
TEST_F(Memory, BatchFilesOfOneNumberStayApart) {
    MessageSetLedger ledger(db, history, &memory);
    const struct {
        const char* file;
        const char* company;
        const char* set;
    } postings[] = {{"TVL_1001.dat", "/books/A.qbs", "SET-T1"},
                    {"TVL_1001.dat", "/books/A.qbs", "SET-T2"},
                    {"GL_1001.dat", "/books/B.qbs", "SET-G1"}};
    for (const auto& p : postings) {
        memory.SetCompanyFile(p.company);
        memory.SetBatch(p.file);
        ledger.Open(Set(p.set, p.set));
        ledger.Settle(Set(p.set, p.set), true, QStringLiteral("JE-") + p.set, {"1", "t"});
    }
    ledger.Flush();

    QStringList rows;
    for (const RememberedBatch& batch : memory.Batches())
        rows.append(batch.batchNumber + ' ' + batch.batchFile + ' ' + QString::number(batch.postings));
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"1001 GL_1001.dat 1", "1001 TVL_1001.dat 2"}));
    EXPECT_EQ(memory.PostingsOfBatch("1001").size(), 3);
    const QList<RememberedPosting> gl = memory.PostingsOfBatchFile("gl_1001.DAT");
    ASSERT_EQ(gl.size(), 1);
    EXPECT_EQ(gl[0].companyFile, "/books/B.qbs");
    EXPECT_EQ(memory.PostingsOfBatchFile("TVL_1001.dat").value(0).companyFile, "/books/A.qbs");
    EXPECT_TRUE(memory.PostingsOfBatchFile(QString(300, 'X')).isEmpty());

    EXPECT_FALSE(memory.BatchFileUndone("TVL_1001.dat"));
    memory.MarkUndone("SET-T1");
    EXPECT_FALSE(memory.BatchFileUndone("TVL_1001.dat")) << "one posting still stands";
    memory.MarkUndone("SET-T2");
    EXPECT_TRUE(memory.BatchFileUndone("tvl_1001.dat"));
    EXPECT_FALSE(memory.BatchFileUndone("GL_1001.dat"));
    EXPECT_FALSE(memory.BatchFileUndone("NONE_1.dat")) << "nothing remembered is nothing undone";
}

}  // namespace

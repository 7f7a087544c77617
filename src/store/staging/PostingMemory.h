#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "store/staging/MessageSetLedger.h"

namespace tarvolaqb {

class StagingDatabase;
namespace firebird {
class FirebirdTransaction;
}

// One bill, vendor credit or journal entry the link made, as it remembers it.
struct RememberedPosting {
    QString messageSetId;
    QString batchNumber;
    QString batchFile;
    QString tableName;
    QString keyValue;
    QString txnKind;  // "Bill", "VendorCredit" or "JournalEntry"
    QString txnId;
    QString editSequence;  // empty when the package's answer did not carry it
    QString timeModified;
    QString txnDate;  // YYYY-MM-DD
    double debitTotal = 0;
    double creditTotal = 0;
    QDateTime posted;
    QDateTime undoStarted;  // a delete was about to leave
    QDateTime undone;       // the transaction is gone from the company file
    QString companyFile;    // as the settings named it when posted; empty: not recorded
    // As sent, for a reconciliation to name what changed; empty (0) on rows
    // remembered before the link kept them.
    QString refNumber;
    QString memo;
    int lineCount = 0;

    bool IsUndone() const { return undone.isValid(); }
};

// A batch file the link knows: from its own memory, or only from the batch
// register when it was posted before the link remembered its postings.
struct RememberedBatch {
    QString batchNumber;
    QString batchFile;
    QDateTime posted;
    int postings = 0;
    int undone = 0;
    double debitTotal = 0;
    double creditTotal = 0;
    bool beforeMemory = false;  // registered, but no posting remembered
    // The postings by kind: bills, vendor credits, journal entries.
    int bills = 0;
    int vendorCredits = 0;
    int journals = 0;
};

// LINKPOSTING: what the link made of each posting of each batch, beside the
// posting history (whose columns stay as they are). The message set ledger
// writes a posting's row from its record and outcome in the same
// transaction as the posting's history row, once the package accepted it
// (MessageSetLedger.h). Undo marks the row before a delete leaves and when
// the transaction is gone.
class PostingMemory {
public:
    static constexpr const char* kTable = "LINKPOSTING";

    explicit PostingMemory(StagingDatabase& db) : db_(db) {}

    // The company file the postings are sent to, as the settings name it.
    void SetCompanyFile(const QString& companyFile);
    // The batch whose postings are being sent (its file name).
    void SetBatch(const QString& fileName);

    // What the ledger records with each posting's message set.
    const QString& CompanyFile() const { return companyFile_; }
    const QString& BatchFile() const { return batchFile_; }
    const QString& BatchNumber() const { return batchNumber_; }

    // Inside the transaction of an accepted add's history row: the posting
    // with its TxnID and version (posting.posted is when the outcome was
    // committed).
    void Remember(firebird::FirebirdTransaction& transaction, const RememberedPosting& posting,
                  const QVariant& tarvolaId);
    // A row an earlier version of the link wrote before the add left:
    // completed when the add was accepted, removed when not.
    void SettleEarlierRow(firebird::FirebirdTransaction& transaction, const QString& messageSetId,
                          bool accepted, const QString& txnId, const TxnVersion& version);

    // Every posting of the batch that got a TxnID, in the order posted.
    QList<RememberedPosting> PostingsOfBatch(const QString& batchNumber);
    // Every posting that got a TxnID with a transaction date in [from, to]
    // (YYYY-MM-DD), in date order.
    QList<RememberedPosting> PostingsDatedBetween(const QString& from, const QString& to);
    // Every posting made from the batch file of this name (letter case ignored).
    QList<RememberedPosting> PostingsOfBatchFile(const QString& fileName);
    // Whether the batch file's postings were all taken out again by an undo
    // (false when the link remembers none of it).
    bool BatchFileUndone(const QString& fileName);
    // Every batch file the link remembers or registered, newest first.
    QList<RememberedBatch> Batches();
    // Whether the batch register holds a file of this batch number.
    bool BatchRegistered(const QString& batchNumber);

    // Committed at once: the delete is about to leave / the transaction is gone.
    void MarkUndoStarted(const QString& messageSetId);
    void MarkUndone(const QString& messageSetId);

private:
    StagingDatabase& db_;
    QString companyFile_;
    QString batchFile_;
    QString batchNumber_;
};

// Makes the table when the database lacks it.
void CreatePostingMemoryTable(StagingDatabase& db);
QString PostingMemoryTableStatement();

}  // namespace tarvolaqb

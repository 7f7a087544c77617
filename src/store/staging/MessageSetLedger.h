#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace tarvolaqb {

namespace firebird {
class FirebirdTransaction;
}
class PostingHistory;
class PostingMemory;
class StagingDatabase;

// A posting sent to the package with error recovery: the message set id its
// add carried, the posting it stands for, and what it holds, so that it can
// be found again in the company file when the package no longer keeps the
// set. Recorded before the add leaves; closed once the outcome is known.
struct PendingMessageSet {
    QString messageSetId;
    QString tableName;
    QString keyValue;
    QVariant tarvolaId;     // TVLRECID of the posting, as the history names it
    QString objectName;     // "JournalEntry", "Bill" or "VendorCredit"
    QString txnDate;        // YYYY-MM-DD
    QString entityName;     // the vendor of a bill or vendor credit
    QString contentDigest;  // what the add holds (see gateway/PostingContent.h)
    double debitTotal = 0;  // the add's debit and credit totals, for the link's own memory
    double creditTotal = 0;
    // What a reconciliation names when it changed in the package: the
    // reference, the memo Reckon shows first (a bill's own, a journal's first
    // debit line's) and the number of lines, as sent.
    QString refNumber;
    QString memo;
    int lineCount = 0;
};

// The version of a transaction as the package answered it: it changes on
// every edit made in the package.
struct TxnVersion {
    QString editSequence;
    QString timeModified;
};

// FINANCIALMESSAGESETS: the postings whose add may have reached the package
// without the history knowing, and the outcomes the history does not hold
// yet. A record is committed before its add leaves, with everything the
// link's memory keeps of the posting. The outcome of an add (accepted with
// its TxnID and version, or not) is a second row with the record's id,
// committed together with the next record, or by Flush: a posting costs one
// commit, and that commit writes to this table alone, one page and the
// engine's own. Flush writes the outcomes into the history and the link's
// memory (LINKPOSTING) for a whole module at once and removes the ended
// records in the same transaction. An outcome lost with the process is found
// again from the record that stayed; one committed but not yet written into
// the history is written by the next Pending, Flush or connect
// (ApplySettledOutcomes). Within a batch nothing reads the history's new
// rows: the existing ids a posting is checked against were gathered before
// its first add.
class MessageSetLedger {
public:
    static constexpr const char* kTable = "FINANCIALMESSAGESETS";

    MessageSetLedger(StagingDatabase& db, PostingHistory& history, PostingMemory* memory = nullptr);
    ~MessageSetLedger();

    // Commits the record, with the outcome settled before it.
    void Open(const PendingMessageSet& set);
    // The add was accepted (its TxnID into the history) or not (refused, or
    // not in the company file); committed with the next Open or Flush. The
    // version the package answered goes into the link's memory with it.
    void Settle(const PendingMessageSet& set, bool accepted, const QString& txnId,
                const TxnVersion& version = {});
    // Commits the last outcome, writes every committed outcome into the
    // history and the link's memory, and removes the ended records.
    void Flush();
    // Every set not closed yet, oldest first; the outcomes a process that
    // died had committed are written into the history first.
    QList<PendingMessageSet> Pending();

private:
    struct Outcome;
    void WriteOutcome(firebird::FirebirdTransaction& transaction);
    void ApplyEnded(firebird::FirebirdTransaction& transaction);

    StagingDatabase& db_;
    PostingHistory& history_;
    PostingMemory* memory_;
    std::unique_ptr<Outcome> settled_;
};

// Makes the table when the database lacks it.
void CreateMessageSetTable(StagingDatabase& db);
QString MessageSetTableStatement();
// Adds what a table made by an earlier version lacks: the posting's memory
// with its record, the outcome with its end row.
void AddMessageSetOutcomeColumns(StagingDatabase& db);
// Writes the outcomes a process that died had committed into the history
// and the link's memory (nothing to do, one read, after a clean run).
void ApplySettledOutcomes(StagingDatabase& db);

}  // namespace tarvolaqb

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvolaqb {

class StagingDatabase;

// A posting sent to the package with error recovery: the message set id its
// add carried, the posting it stands for, and what it holds, so that it can
// be found again in the company file when the package no longer keeps the
// set. Recorded before the add leaves; closed once the outcome is known.
struct PendingMessageSet {
    QString messageSetId;
    QString tableName;
    QString keyValue;
    QVariant tarvolaId;  // TVLRECID of the posting, as the history names it
    QString objectName;  // "JournalEntry", "Bill" or "VendorCredit"
    QString txnDate;     // YYYY-MM-DD
    QString entityName;  // the vendor of a bill or vendor credit
    QString contentDigest;  // what the add holds (see gateway/PostingContent.h)
};

// FINANCIALMESSAGESETS: the postings whose add may have reached the package
// without the history knowing. Each statement is committed as it runs.
class MessageSetLedger {
public:
    static constexpr const char* kTable = "FINANCIALMESSAGESETS";

    explicit MessageSetLedger(StagingDatabase& db) : db_(db) {}

    void Open(const PendingMessageSet& set);
    void Close(const QString& messageSetId);
    // Every set not closed yet, oldest first.
    QList<PendingMessageSet> Pending();

private:
    StagingDatabase& db_;
};

// Makes the table when the database lacks it.
void CreateMessageSetTable(StagingDatabase& db);
QString MessageSetTableStatement();

}  // namespace tarvolaqb

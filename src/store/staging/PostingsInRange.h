#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace tarvolaqb {

class StagingDatabase;

// One posting for the reconciliation, as the staging database knows it.
struct KnownPosting {
    QString batchNumber;
    QString tableName;
    QString keyValue;
    QString txnKind;  // empty for postings known only from the posting history
    QString txnId;
    QString editSequence;
    QString timeModified;
    QString txnDate;
    double debitTotal = 0;
    double creditTotal = 0;
    bool undone = false;
};

// Every posting the link remembers with a transaction date in [from, to],
// in date order. Read only.
QList<KnownPosting> RememberedPostingsBetween(StagingDatabase& db, const QDate& from, const QDate& to);

// The posting history's transactions the link's memory does not know (posted
// before it remembered amounts): no batch, kind or date. Read only.
QList<KnownPosting> PostingsBeforeMemory(StagingDatabase& db);

}  // namespace tarvolaqb

#include "store/staging/PostingsInRange.h"

#include <QSet>

#include "core/RunHelpers.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

QString TextAt(const QVariantList& row, int column) {
    return row.value(column).toString().trimmed();
}

}  // namespace

QList<KnownPosting> RememberedPostingsBetween(StagingDatabase& db, const QDate& from, const QDate& to) {
    const SqlRows rows = db.Select(
        "select BATCHNO, TABLENAME, KEYVALUE, TXNKIND, TXNID, EDITSEQUENCE, TIMEMODIFIED, TXNDATE, "
        "DEBITTOTAL, "
        "CREDITTOTAL, UNDONE from LINKPOSTING where TXNID is not null and TXNDATE between :FROMDATE and "
        ":TODATE "
        "order by TXNDATE, BATCHNO, POSTED, MESSAGESETID",
        {{"FROMDATE", FormatTxnDate(from)}, {"TODATE", FormatTxnDate(to)}});
    QList<KnownPosting> postings;
    postings.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList& row = rows.Row(i);
        KnownPosting posting;
        posting.batchNumber = TextAt(row, 0);
        posting.tableName = TextAt(row, 1);
        posting.keyValue = TextAt(row, 2);
        posting.txnKind = TextAt(row, 3);
        posting.txnId = TextAt(row, 4);
        posting.editSequence = TextAt(row, 5);
        posting.timeModified = TextAt(row, 6);
        posting.txnDate = TextAt(row, 7);
        posting.debitTotal = row.value(8).toDouble();
        posting.creditTotal = row.value(9).toDouble();
        posting.undone = !row.value(10).isNull();
        postings.append(posting);
    }
    return postings;
}

// The memory's TxnIDs are read once and matched here: neither table has an
// index on the transaction id, and a correlated query would read the memory
// once per history row.
QList<KnownPosting> PostingsBeforeMemory(StagingDatabase& db) {
    QSet<QString> remembered;
    const SqlRows known = db.Select("select TXNID from LINKPOSTING where TXNID is not null");
    for (qsizetype i = 0; i < known.size(); ++i) remembered.insert(TextAt(known.Row(i), 0));
    const SqlRows rows = db.Select(
        "select QUICKBOOKSID, TABLENAME, KEYVALUE from FINANCIALHISTORY where QUICKBOOKSID is not null");
    QList<KnownPosting> postings;
    QSet<QString> seen;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        KnownPosting posting;
        posting.txnId = TextAt(rows.Row(i), 0);
        posting.tableName = TextAt(rows.Row(i), 1);
        posting.keyValue = TextAt(rows.Row(i), 2);
        if (posting.txnId.isEmpty() || remembered.contains(posting.txnId) || seen.contains(posting.txnId))
            continue;
        seen.insert(posting.txnId);
        postings.append(posting);
    }
    return postings;
}

}  // namespace tarvolaqb

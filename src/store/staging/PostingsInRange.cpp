#include "store/staging/PostingsInRange.h"

#include <QSet>

#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

QString TextAt(const QVariantList& row, int column) {
    return row.value(column).toString().trimmed();
}

}  // namespace

// The memory's TxnIDs are read once and matched here: neither table has an
// index on the transaction id, and a correlated query would read the memory
// once per history row.
QList<HistoryPosting> PostingsBeforeMemory(StagingDatabase& db) {
    QSet<QString> remembered;
    const SqlRows known = db.Select("select TXNID from LINKPOSTING where TXNID is not null");
    for (qsizetype i = 0; i < known.size(); ++i) remembered.insert(TextAt(known.Row(i), 0));
    const SqlRows rows = db.Select(
        "select QUICKBOOKSID, TABLENAME, KEYVALUE from FINANCIALHISTORY where QUICKBOOKSID is not null");
    QList<HistoryPosting> postings;
    QSet<QString> seen;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        HistoryPosting posting;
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

#pragma once

#include <QString>

#include "gateway/TxnLookup.h"
#include "report/ReconcileRecord.h"

namespace tarvolaqb {

// One posting as the link remembers it (or, made before the link remembered
// amounts, only as the posting history knows it).
struct PostedTxn {
    QString table;
    QString caption;
    QString key;
    QString batchNumber;
    QString txnKind;
    QString txnId;
    QString editSequence;  // empty when not remembered
    QString timeModified;
    QString txnDate;
    Amounts amounts;
    QString refNumber;  // as sent; empty when not remembered
    QString memo;
    int lineCount = 0;  // 0 when not remembered
    bool remembered = true;
    bool undone = false;
};

// The package's answer about one posting: checked is false when the query
// was refused; held is null when the company file no longer holds it.
ReconciledPosting ComparePosting(const PostedTxn& posted, bool checked, const AnsweredTxn* held);

}  // namespace tarvolaqb

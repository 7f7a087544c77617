#pragma once

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <optional>

#include "gateway/RequestChannel.h"
#include "report/ReconcileRecord.h"

namespace tarvolaqb {

class RememberedPostings;

// The transaction dates a reconciliation covers, both ends included.
struct ReconcileRange {
    QDate from;
    QDate to;
    // Postings whose company file the link did not record are taken as the
    // current company file's (FORCE); otherwise they are left aside and counted.
    bool force = false;
};

// RECONCILE [FROM [TO]] [FORCE]: the arguments after the mode word, each the
// user's short date or YYYY-MM-DD. Without FROM, the previous and the current month;
// without TO, up to the end of the current month. Empty, with the reason in
// problem, when a date cannot be read or FROM is after TO.
std::optional<ReconcileRange> ReconcileRangeFromArguments(const QStringList& arguments, const QDate& today,
                                                          const QLocale& locale, QString& problem);

// Asks the company file about every posting of the range that went to the
// company file the record names (the others are counted apart) and compares: what
// the link remembers by TxnID in lists per kind, the postings made before the
// link remembered amounts by presence and version only. Changes nothing:
// the staging database is only read and the package only queried.
// reportsFolder: the run reports, where the company file of postings
// remembered before the link recorded it is looked for.
void Reconcile(RememberedPostings& memory, RequestChannel& channel, const ReconcileRange& range,
               ReconcileRecord& record, const QString& reportsFolder = {});

}  // namespace tarvolaqb

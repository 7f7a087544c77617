#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "report/RunRecord.h"

namespace tarvolaqb {

// What became of one posting the link made, as the company file holds it now.
enum class ReconcileStatus {
    Matches,          // there, unchanged since it was posted
    Undone,           // taken out again by the link's own undo
    UndoneStillHeld,  // the link undid it, yet the company file still holds it
    Deleted,          // no longer in the company file
    Edited,           // there, but changed in the package since it was posted
    AmountDiffers,    // there, and its totals differ from what was posted
    CouldNotCheck,    // the package refused the query: nothing is known
};

struct ReconciledPosting {
    QString table;
    QString caption;
    QString key;
    QString batchNumber;  // empty for postings made before the link remembered them
    QString txnKind;      // "Bill", "VendorCredit", "JournalEntry"
    QString txnId;
    QString txnDate;         // YYYY-MM-DD: as posted, or as the company file holds it
    bool remembered = true;  // false: posted before the link remembered amounts (presence and edits only)
    Amounts posted;
    bool held = false;         // the company file holds it now
    bool heldAmounts = false;  // its totals were answered
    Amounts now;               // its totals now
    bool gstKnown = false;     // its lines were answered
    double gstNow = 0;         // the GST of its lines, signed as posted to the tax accounts
    ReconcileStatus status = ReconcileStatus::Matches;
    QStringList changes;  // what changed since posting, in words ("memo \"a\" -> \"b\"")
    // The versions as posted and as held now: they tell that something
    // changed, not what (the JSON carries them).
    QString editSequencePosted;
    QString editSequenceNow;
    QString timeModifiedPosted;
    QString timeModifiedNow;

    bool IsDifference() const;
    QString Month() const { return txnDate.left(7); }
    QString StatusText() const;
    // What the bookkeeper does about it, in a bookkeeper's words.
    QString WhatToDo() const;
    // What is owed now: a bill adds, a supplier credit takes off; journals none.
    bool payablesKnown = false;
    double payablesNow = 0;
    bool Payable() const { return txnKind != QLatin1String("JournalEntry"); }
};

// One module in one month: the postings and what the company file holds of them.
struct ReconcileGroup {
    QString table;
    QString caption;
    QString month;  // YYYY-MM
    int postings = 0;
    int matching = 0;
    int undone = 0;
    int differences = 0;
    int couldNotCheck = 0;
    int beforeMemory = 0;
    Amounts posted;  // the postings the link remembers, undone ones left out
    Amounts now;     // what the company file holds of those
    double payablesNow = 0;
    double gstNow = 0;
    bool payables = false;
    bool gstKnown = true;
};

// One month-end reconciliation: every posting in the date range and what the
// company file answered about it. The log lines, the report and the exit
// status are made from it.
struct ReconcileRecord : OperationRecord {
    QDate from;
    QDate to;
    bool linesRefused = false;  // the package refused IncludeLineItems: totals and versions alone
    int queries = 0;
    QList<ReconciledPosting> postings;
    // Postings made before the link remembered them that the company file no
    // longer holds (their date is unknown, so they are told whatever the range),
    // and those whose query was refused.
    QStringList beforeMemoryMissing;
    int beforeMemoryUnchecked = 0;
    // Remembered postings of the range left aside: posted to another company
    // file, or with no company file recorded (taken as this one with FORCE).
    int otherCompanyFile = 0;
    int companyNotRecorded = 0;
    bool forced = false;

    QList<ReconcileGroup> Groups() const;
    int Count(ReconcileStatus status) const;
    int Differences() const;
    int BeforeMemory() const;
    QString Title() const override { return QStringLiteral("Reconciliation"); }
    QString Noun() const override { return QStringLiteral("reconciliation"); }
    QString FileSuffix() const override { return QStringLiteral("_reconcile"); }
    // "completed", "completed with differences", "completed, some postings not checked", "stopped".
    QString OutcomeText() const override;
    // 1 when the check could not run (or some postings could not be checked
    // and nothing differs), 3 when anything differs, 0 when everything
    // matches, 5 the folder was busy.
    int ExitStatus() const override;
    // The log: one line per difference (module, key, batch).
    QStringList LogLines() const override;
    QString Summary() const override;
    QByteArray ReportJson() const override;
    QByteArray ReportHtml() const override;
};

// What a check without the transactions' lines could and could not compare.
QString LinesRefusedNote();

}  // namespace tarvolaqb

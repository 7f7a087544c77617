#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "report/OperationRecord.h"

namespace tarvolaqb {

// What became of one posting of the batch being undone.
enum class UndoOutcome {
    Deleted,          // deleted from the company file by this undo
    WouldDelete,      // CHECK: unchanged since it was posted, would be deleted
    AlreadyGone,      // no longer in the company file (deleted in Reckon, or by an interrupted undo)
    LeftChanged,      // changed in Reckon since it was posted: left alone
    LeftUnversioned,  // its version was not recorded when it was posted: left alone
    LeftRefused,      // Reckon refused the delete (closing date, in use, ...)
    LeftNoAnswer,     // Reckon did not answer; the next undo settles it
};

struct UndoEntry {
    QString table;
    QString caption;
    QString key;
    QString txnKind;  // "Bill", "VendorCredit", "JournalEntry"
    QString txnId;
    QString txnDate;
    double debitTotal = 0;  // the debit total the link sent
    // The amount as Reckon holds it: a bill's amount due and a supplier
    // credit's amount, GST included, payables signed (a credit takes off); a
    // journal's debit total. As posted when Reckon no longer holds it.
    double amount = 0;
    bool amountFromReckon = false;
    UndoOutcome outcome = UndoOutcome::Deleted;
    QString message;     // Reckon's message, or the link's reason
    QString statusCode;  // Reckon's status code where it answered one

    bool Left() const;
    // "deleted", "would be deleted", "already gone", "left: changed in Reckon", ...
    QString OutcomeText() const;
};

// The window's word for a kind of transaction: "Purchase Invoices",
// "Supplier Credits", "General Journal".
QString KindWords(const QString& txnKind);

// Per kind of transaction: how many postings went, stayed, or were already
// gone, and their amounts as Reckon holds them.
struct UndoKindTotals {
    QString txnKind;
    QString words;
    int deleted = 0;  // with CHECK: would be deleted
    int left = 0;
    int alreadyGone = 0;
    double amountDeleted = 0;
    double amountLeft = 0;
};

// Everything one undo (or its CHECK) did; its log lines, report and exit
// status are all made from it.
struct UndoRecord : OperationRecord {
    QString batchNumber;
    bool check = false;
    QStringList batchFiles;
    QList<UndoEntry> entries;
    int undoneBefore = 0;       // postings an earlier undo already took out
    bool unknownBatch = false;  // neither remembered nor registered
    bool beforeMemory = false;  // registered, posted before the link remembered its postings
    QStringList notes;          // vendors stay, the archive renamed, ...
    // Archived batch files that kept their name, each "file (the system's
    // reason)": the batch counts as processed until an undo or a run settles it.
    QStringList notRenamed;
    // Postings whose company file the link did not record, taken as the
    // current one (FORCE, or confirmed in the window).
    int companyNotRecorded = 0;

    QList<UndoKindTotals> Kinds() const;
    int Count(UndoOutcome outcome) const;
    int LeftCount() const;
    // "Undo of Batch No: 1001", "Undo check of Batch No: 1001".
    QString Title() const override;
    QString Noun() const override;
    QString FileSuffix() const override;
    // "completed", "completed with postings left", "stopped", ...
    QString OutcomeText() const override;
    // 0 everything undone (or, CHECK, undoable), 3 anything left, 1 unknown
    // batch or stopped, 5 the folder was busy.
    int ExitStatus() const override;
    // One line per posting, the totals per kind and the notes.
    QStringList LogLines() const override;
    QString Summary() const override;
    QByteArray ReportJson() const override;
    QByteArray ReportHtml() const override;
};

}  // namespace tarvolaqb

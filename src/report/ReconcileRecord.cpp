/*
 * Turns each reconciled posting's status into words and advice, and rolls the record's postings up
 * for the log, the summary, the outcome and the exit status. Groups folds the postings into one
 * row per module and month. Count, Differences and BeforeMemory each rescan the whole list on
 * every call. OutcomeText and ExitStatus agree because they test the same counts in the same
 * order. Deleted, Edited, AmountDiffers and UndoneStillHeld count as differences, while
 * CouldNotCheck is kept apart.
 */
#include "report/ReconcileRecord.h"

#include <QMap>

namespace tarvolaqb {

// UndoneStillHeld is a difference but Undone is not: the link's own undo removing a posting is
// expected, but the posting surviving that undo is not. CouldNotCheck is left out, so a refused
// query never counts as a difference.
bool ReconciledPosting::IsDifference() const {
    return status == ReconcileStatus::Deleted || status == ReconcileStatus::Edited ||
           status == ReconcileStatus::AmountDiffers || status == ReconcileStatus::UndoneStillHeld;
}

QString ReconciledPosting::StatusText() const {
    switch (status) {
        case ReconcileStatus::Matches:
            return QStringLiteral("matches");
        case ReconcileStatus::Undone:
            return QStringLiteral("undone by the link");
        case ReconcileStatus::UndoneStillHeld:
            return QStringLiteral("undone by the link, still in Reckon");
        case ReconcileStatus::Deleted:
            return QStringLiteral("deleted in Reckon");
        case ReconcileStatus::Edited:
            return QStringLiteral("edited in Reckon");
        case ReconcileStatus::AmountDiffers:
            return QStringLiteral("amount differs");
        case ReconcileStatus::CouldNotCheck:
            return QStringLiteral("could not check");
    }
    return {};
}

// Matches and Undone give an empty string, and the HTML postings table uses that emptiness to
// leave its what-to-do cell blank.
QString ReconciledPosting::WhatToDo() const {
    switch (status) {
        case ReconcileStatus::Deleted:
            return QStringLiteral(
                "Find out who deleted it in Reckon. If it should stand, enter it again in Reckon (the link "
                "will not post it twice); if not, reverse it in Tarvola.");
        case ReconcileStatus::Edited:
            return QStringLiteral(
                "Open it in Reckon and see what changed. A payment applied to a bill also changes it: then "
                "nothing is to be done. Otherwise make Tarvola agree, or change it back in Reckon.");
        case ReconcileStatus::AmountDiffers:
            return QStringLiteral(
                "Its amounts were changed in Reckon. Put them back to what Tarvola sent, or post the "
                "difference in Tarvola so both sets of books agree.");
        case ReconcileStatus::CouldNotCheck:
            return QStringLiteral("Reckon refused the query; check it by hand in Reckon.");
        case ReconcileStatus::UndoneStillHeld:
            return QStringLiteral(
                "The link took it out with UNDO, yet the company file holds it (a restored backup, or the "
                "undo "
                "went to another company file). Delete it in Reckon, or post the batch again in Tarvola.");
        case ReconcileStatus::Matches:
        case ReconcileStatus::Undone:
            break;
    }
    return {};
}

// The key is (table, month), and QMap keeps its keys ordered, so values() returns the groups
// sorted by table and then by YYYY-MM month. The caption is overwritten by each posting, so a
// group shows the caption of its last posting.
QList<ReconcileGroup> ReconcileRecord::Groups() const {
    QMap<QPair<QString, QString>, ReconcileGroup> groups;  // by module, then month
    for (const ReconciledPosting& posting : postings) {
        ReconcileGroup& group = groups[{posting.table, posting.Month()}];
        group.table = posting.table;
        group.caption = posting.caption;
        group.month = posting.Month();
        // A group is marked as having payables if any one of its postings is not a journal entry.
        group.payables = group.payables || posting.Payable();
        ++group.postings;
        // Every posting counts towards postings and its status tallies before the undone test
        // below, so undone postings still appear in these counts.
        if (!posting.remembered) ++group.beforeMemory;
        if (posting.status == ReconcileStatus::Matches) ++group.matching;
        if (posting.status == ReconcileStatus::CouldNotCheck) ++group.couldNotCheck;
        if (posting.IsDifference()) ++group.differences;
        // Undone postings stop here and add nothing to posted, now, payables or GST, so those
        // totals compare only what should still be in the company file.
        if (posting.status == ReconcileStatus::Undone || posting.status == ReconcileStatus::UndoneStillHeld) {
            ++group.undone;
            continue;
        }
        // posted sums only remembered postings, because earlier ones carry no amounts. now sums
        // only postings that are held and whose totals were answered. For example, posted debits
        // of 100 and 50 with the 50 deleted give posted 150 against now 100.
        if (posting.remembered) group.posted += posting.posted;
        if (posting.held && posting.heldAmounts) group.now += posting.now;
        if (posting.held) group.payablesNow += posting.payablesNow;
        if (posting.held) {
            group.gstNow += posting.gstNow;
            // gstKnown starts true and turns false once any held posting's lines went unanswered.
            // Postings that are not held leave it untouched.
            group.gstKnown = group.gstKnown && posting.gstKnown;
        }
    }
    return groups.values();
}

int ReconcileRecord::Count(ReconcileStatus status) const {
    int count = 0;
    for (const ReconciledPosting& posting : postings)
        if (posting.status == status) ++count;
    return count;
}

int ReconcileRecord::Differences() const {
    int count = 0;
    for (const ReconciledPosting& posting : postings)
        if (posting.IsDifference()) ++count;
    return count;
}

int ReconcileRecord::BeforeMemory() const {
    int count = 0;
    for (const ReconciledPosting& posting : postings)
        if (!posting.remembered) ++count;
    return count;
}

// The order decides the outcome: a stop overrides everything, then any difference, then unchecked
// postings. One difference and three unchecked postings therefore read "completed with
// differences".
QString ReconcileRecord::OutcomeText() const {
    if (stopped) return QStringLiteral("stopped");
    if (Differences() > 0) return QStringLiteral("completed with differences");
    return Count(ReconcileStatus::CouldNotCheck) > 0 ? QStringLiteral("completed, some postings not checked")
                                                     : QStringLiteral("completed");
}

// Follows the same order as OutcomeText: a stop gives 1 or 5 through StoppedExitStatus,
// differences give 3, unchecked postings alone give 1, and otherwise the status is 0.
int ReconcileRecord::ExitStatus() const {
    if (stopped) return StoppedExitStatus();
    if (Differences() > 0) return 3;
    return Count(ReconcileStatus::CouldNotCheck) > 0 ? 1 : 0;
}

QString ReconcileRecord::Summary() const {
    if (stopped) return StoppedSummary();
    const QString range = from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" to ") +
                          to.toString(QStringLiteral("yyyy-MM-dd"));
    QString text = QStringLiteral(
                       "Reconciliation %1: %2 postings, %3 match, %4 undone by the link, %5 deleted "
                       "in Reckon, %6 edited in Reckon, %7 with amounts that differ, %8 could not be "
                       "checked")
                       .arg(range)
                       .arg(postings.size())
                       .arg(Count(ReconcileStatus::Matches))
                       .arg(Count(ReconcileStatus::Undone))
                       .arg(Count(ReconcileStatus::Deleted))
                       .arg(Count(ReconcileStatus::Edited))
                       .arg(Count(ReconcileStatus::AmountDiffers))
                       .arg(Count(ReconcileStatus::CouldNotCheck));
    // The still-held, before-memory and left-aside clauses are added only when their counts are
    // nonzero, so a clean range keeps just the fixed sentence. BeforeMemory counts postings of any
    // status.
    if (const int still = Count(ReconcileStatus::UndoneStillHeld); still > 0)
        text += QStringLiteral("; %1 undone by the link but still in Reckon").arg(still);
    if (BeforeMemory() > 0)
        text += QStringLiteral("; %1 posted before the link remembered amounts (presence and edits only)")
                    .arg(BeforeMemory());
    if (otherCompanyFile > 0)
        text += QStringLiteral("; %1 left aside: posted to another company file").arg(otherCompanyFile);
    if (companyNotRecorded > 0)
        text += QStringLiteral(
                    "; %1 left aside: company file not recorded (RECONCILE ... FORCE takes them as "
                    "this company file's)")
                    .arg(companyNotRecorded);
    return text;
}

QString LinesRefusedNote() {
    return QStringLiteral(
        "Reckon does not answer transaction lines here (IncludeLineItems): each posting was checked for "
        "presence, EditSequence, TimeModified and date; its debit and credit totals and its GST could not "
        "be compared (bills and supplier credits show the payables Reckon holds).");
}

QStringList ReconcileRecord::LogLines() const {
    QStringList lines;
    if (linesRefused) lines << LinesRefusedNote();
    for (const ReconciledPosting& posting : postings) {
        if (!posting.IsDifference() && posting.status != ReconcileStatus::CouldNotCheck) continue;
        QString line =
            QStringLiteral("Difference: %1 %2 (batch %3): %4")
                .arg(posting.caption, posting.key,
                     posting.batchNumber.isEmpty() ? QStringLiteral("unknown") : posting.batchNumber,
                     posting.StatusText());
        // The first ten characters are exactly "Difference", so this swaps that prefix and gives
        // "Not checked: ..." with the rest of the line unchanged. The count 10 depends on the
        // template's first word.
        if (posting.status == ReconcileStatus::CouldNotCheck)
            line.replace(0, 10, QStringLiteral("Not checked"));
        if (!posting.changes.isEmpty())
            line += QStringLiteral(" (") + posting.changes.join(QStringLiteral("; ")) + QLatin1Char(')');
        lines << line;
    }
    // Listed as they stand and whatever the date range, because their dates are not known.
    for (const QString& posting : beforeMemoryMissing)
        lines << QStringLiteral(
                     "Not in the company file: %1 (posted before the link remembered amounts; date unknown)")
                     .arg(posting);
    return lines;
}

}  // namespace tarvolaqb

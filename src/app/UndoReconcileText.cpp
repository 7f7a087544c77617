/*
 * Builds the user-facing text for undoing batches and reconciling. Each function reads only the
 * record it is given and collects lines in a QStringList that is joined with newlines, so an empty
 * entry shows as a blank line. Counts are worded through Postings, and a reconciliation names at
 * most kDifferencesNamed differences.
 */
#include "app/UndoReconcileText.h"

#include <QStringList>

#include "report/ReconcileRecord.h"
#include "report/UndoRecord.h"
#include "store/staging/PostingMemory.h"

namespace tarvolaqb {
namespace {

// The singular is used for exactly one only: 1 gives "1 posting", 0 gives "0 postings".
QString Postings(int count) {
    return count == 1 ? QStringLiteral("1 posting") : QStringLiteral("%1 postings").arg(count);
}

// The differences one by one, a few at most: the report lists them all.
constexpr int kDifferencesNamed = 10;

}  // namespace

// The checks run in order, so a batch posted before memory says so even if some of it was undone.
// When undone reaches postings the batch reads "Undone"; undone 1 of postings 5 gives "1 of 5
// undone".
QString BatchUndoStatus(const RememberedBatch& batch) {
    if (batch.beforeMemory)
        return QStringLiteral("Not offered for undo: posted before the link remembered its postings");
    if (batch.undone == 0) return {};
    if (batch.undone >= batch.postings) return QStringLiteral("Undone");
    return QStringLiteral("%1 of %2 undone").arg(batch.undone).arg(batch.postings);
}

// A stopped preview never counts as a change. Postings that would only be left do not count
// either: something must be deleted or marked gone.
bool UndoWouldChange(const UndoRecord& preview) {
    return !preview.stopped &&
           preview.Count(UndoOutcome::WouldDelete) + preview.Count(UndoOutcome::AlreadyGone) > 0;
}

// The first line is written even when nothing would be deleted ("0 postings"). Each later count
// line appears only when its count is above zero, and the supplier note always closes the text
// after a blank line.
QString UndoConfirmationText(const UndoRecord& preview) {
    QStringList lines;
    lines.append(QStringLiteral("Undo Batch No %1? %2 of the batch will be deleted from the company file.")
                     .arg(preview.batchNumber, Postings(preview.Count(UndoOutcome::WouldDelete))));
    if (const int gone = preview.Count(UndoOutcome::AlreadyGone); gone > 0)
        lines.append(
            QStringLiteral("%1 no longer in the company file will be marked undone.").arg(Postings(gone)));
    if (const int left = preview.LeftCount(); left > 0)
        lines.append(
            QStringLiteral("%1 will be left in the company file (see the list).").arg(Postings(left)));
    if (preview.companyNotRecorded > 0)
        lines.append(
            QStringLiteral("Company file not recorded for %1 (posted before the link remembered it): "
                           "they are taken as posted to %2.")
                .arg(Postings(preview.companyNotRecorded), preview.companyFile));
    lines.append(QString());
    lines.append(QStringLiteral("Suppliers the batch added or changed stay in Reckon."));
    return lines.join(QLatin1Char('\n'));
}

QString UndoCompletionText(const UndoRecord& record) {
    QStringList lines{record.Summary()};
    if (!record.notes.isEmpty()) {
        lines.append(QString());
        lines.append(record.notes);
    }
    return lines.join(QLatin1Char('\n'));
}

// A stopped run shows only its summary. Otherwise the text has one headline, chosen from the
// difference count and the could-not-check count, then the named differences, then the pre-memory
// postings, then the summary.
QString ReconcileCompletionText(const ReconcileRecord& record) {
    if (record.stopped) return record.Summary();
    QStringList lines;
    const int differences = record.Differences();
    if (differences == 0 && record.Count(ReconcileStatus::CouldNotCheck) == 0)
        lines.append(QStringLiteral("The company file holds what the link posted: everything matches."));
    else if (differences == 0)
        lines.append(QStringLiteral("No difference found, but %1 could not be checked.")
                         .arg(Postings(record.Count(ReconcileStatus::CouldNotCheck))));
    else
        lines.append(differences == 1
                         ? QStringLiteral("1 difference between what the link posted and the company file:")
                         : QStringLiteral("%1 differences between what the link posted and the company file:")
                               .arg(differences));
    int named = 0;
    for (const ReconciledPosting& posting : record.postings) {
        if (!posting.IsDifference()) continue;
        // With 13 differences, ten are listed; the eleventh becomes "and 3 more in the report" and
        // ends the loop.
        if (++named > kDifferencesNamed) {
            lines.append(QStringLiteral("and %1 more in the report").arg(differences - kDifferencesNamed));
            break;
        }
        // A posting without a batch number gets no suffix, giving "caption key: status".
        const QString batch = posting.batchNumber.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" (batch %1)").arg(posting.batchNumber);
        lines.append(
            QStringLiteral("%1 %2%3: %4").arg(posting.caption, posting.key, batch, posting.StatusText()));
    }
    // Posted before the link remembered their dates: told whatever the range.
    for (const QString& missing : record.beforeMemoryMissing)
        lines.append(QStringLiteral("Not in the company file: %1 (posted before the link remembered it)")
                         .arg(missing));
    lines.append(QString());
    lines.append(record.Summary());
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tarvolaqb

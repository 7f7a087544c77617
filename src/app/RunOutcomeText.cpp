/*
 * Words a run's end is shown in, built from its RunRecord alone. DescribeRunOutcome gives the
 * Process page's outcome line with a flag for whether it needs attention. CompletionText gives the
 * completion box's message. RunNeedsALook picks the box's severity.
 */
#include "app/RunOutcomeText.h"

#include <QDir>
#include <QStringList>

#include "engine/RunMessages.h"
#include "report/DifferenceText.h"
#include "report/RunRecord.h"

namespace tarvolaqb {
namespace {

QString Batches(qsizetype count) {
    // Only a count of 1 is singular, so 0 is plural.
    return count == 1 ? QStringLiteral("batch") : QStringLiteral("batches");
}

QString Files(qsizetype count) {
    return count == 1 ? QStringLiteral("batch file") : QStringLiteral("batch files");
}

// The pointers point into record.batches and are only good while the record lives unchanged.
QList<const BatchOutcome*> WithStatus(const RunRecord& record, BatchStatus status) {
    QList<const BatchOutcome*> batches;
    for (const BatchOutcome& batch : record.batches)
        if (batch.status == status) batches.append(&batch);
    return batches;
}

// "1 of 3 batches failed", "2 of 3 batches left in Pending".
QString CountOf(qsizetype count, qsizetype total, const QString& what) {
    // CountOf(1, 3, "failed") gives "1 of 3 batches failed". The plural follows the total, not the
    // count.
    return QStringLiteral("%1 of %2 %3 %4").arg(count).arg(total).arg(Batches(total), what);
}

}  // namespace

RunOutcomeText DescribeRunOutcome(const RunRecord& record) {
    const qsizetype total = record.batches.size();
    const QString differences = DifferenceNote(record);
    if (record.AllSucceeded()) {
        // A record with no batches shows nothing and needs no look.
        if (total == 0) return {};
        const QString succeeded =
            total == 1 ? QStringLiteral("Batch No %1 succeeded.").arg(record.batches.first().batchNumber)
                       : QStringLiteral("All %1 batches succeeded.").arg(total);
        if (differences.isEmpty()) return {succeeded, false};
        // Differing control totals still flag an otherwise clean run.
        return {succeeded + QLatin1Char(' ') + differences, true};
    }
    QStringList sentences;
    // The stop reason comes first, before the batches.
    if (record.stopped) sentences.append(QStringLiteral("The run stopped: %1.").arg(record.stopReason));
    const QList<const BatchOutcome*> failed = WithStatus(record, BatchStatus::Failed);
    if (!failed.isEmpty()) {
        QStringList parts;
        bool resultFiles = false;
        for (const BatchOutcome* batch : failed) {
            parts.append(
                QStringLiteral("Batch No %1 (%2)").arg(batch->batchNumber, batch->RejectedModules()));
            // A single failed batch with a result file is enough for the result-file sentence.
            resultFiles = resultFiles || !batch->resultFile.isEmpty();
        }
        sentences.append(CountOf(failed.size(), total, QStringLiteral("failed")) + QStringLiteral(": ") +
                         parts.join(QStringLiteral("; ")) + QLatin1Char('.'));
        // The report names the folder and the files.
        if (resultFiles)
            sentences.append(QStringLiteral("The rejected rows went back to Tarvola in the result files."));
    }
    const QList<const BatchOutcome*> pending = WithStatus(record, BatchStatus::LeftInPending);
    if (!pending.isEmpty()) {
        QStringList parts;
        for (const BatchOutcome* batch : pending)
            parts.append(batch->pendingWhy.isEmpty()
                             ? QStringLiteral("Batch No %1").arg(batch->batchNumber)
                             : QStringLiteral("Batch No %1 (%2)").arg(batch->batchNumber, batch->pendingWhy));
        sentences.append(CountOf(pending.size(), total, QStringLiteral("left in Pending")) +
                         QStringLiteral(": ") + parts.join(QStringLiteral("; ")) + QLatin1Char('.'));
    }
    for (const QString& problem : record.problems) sentences.append(problem);
    if (!record.notTaken.isEmpty())
        sentences.append(QStringLiteral("Not taken: %1.").arg(record.notTaken.join(QStringLiteral(", "))));
    if (!differences.isEmpty()) sentences.append(differences);
    // Any run that did not fully succeed is flagged, whatever its sentences say.
    return {sentences.join(QLatin1Char(' ')), true};
}

QString CompletionText(const RunRecord& record, bool bReportAvailable) {
    const QString differences = DifferenceNote(record);
    // The bare completion message is used only for a run that is clean in every way.
    if (record.AllSucceeded() && differences.isEmpty()) return RunMessages::kProcessingCompleted;
    const qsizetype total = record.batches.size();
    QStringList parts;
    if (const qsizetype failed = record.Count(BatchStatus::Failed); failed > 0)
        parts.append(CountOf(failed, total, QStringLiteral("failed")));
    if (const qsizetype pending = record.Count(BatchStatus::LeftInPending); pending > 0)
        parts.append(CountOf(pending, total, QStringLiteral("left in Pending")));
    // Three files not taken give "3 batch files not taken".
    if (!record.notTaken.isEmpty())
        parts.append(
            QStringLiteral("%1 %2 not taken").arg(record.notTaken.size()).arg(Files(record.notTaken.size())));
    parts.append(record.problems);
    if (!differences.isEmpty()) {
        QString note = differences;
        note.chop(1);  // its full stop: the sentence goes on
        parts.append(note);
    }
    // A stopped run's head gives its reason, as in "Processing stopped (...)".
    const QString head = record.stopped ? QStringLiteral("Processing stopped (%1)").arg(record.stopReason)
                                        : RunMessages::kProcessingCompleted;
    // The text always ends by pointing somewhere, for example "Processing completed: 1 of 3
    // batches failed, see the run report".
    parts.append(QStringLiteral("see the ") +
                 (bReportAvailable ? QStringLiteral("run report") : QStringLiteral("Process page")));
    return head + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

bool RunNeedsALook(const RunRecord& record) {
    // The warning icon is used whenever a batch did not succeed or the control totals differ.
    return !record.AllSucceeded() || record.ControlTotalsDiffer();
}

}  // namespace tarvolaqb

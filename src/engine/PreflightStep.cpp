/*
 * Turns a batch's pre-flight findings into log lines, a progress-grid row and a decision on what
 * happens to the batch. ReportFindings formats each finding once with PreflightLine. It writes
 * those lines both to the optional background log and to the grid's error-list cell. It then
 * advances the caller's rowBase so the next row lands below. DecideAfterFindings is asked
 * afterwards and returns Post, Leave or LeaveAndStop.
 */
#include "engine/PreflightStep.h"

#include "engine/RunMessages.h"
#include "preflight/FindingText.h"

namespace tarvolaqb {

namespace PreflightMessages {

QString FoundLine(const QString& batchNumber, qsizetype count) {
    // The noun follows the count: 1 gives "found 1 problem", while 0 or 3 give "problems".
    return QStringLiteral("Pre-flight check of Batch No: %1 found %2 %3")
        .arg(batchNumber)
        .arg(count)
        .arg(count == 1 ? QStringLiteral("problem") : QStringLiteral("problems"));
}

QString CleanLine(const QString& batchNumber) {
    return QStringLiteral("Pre-flight check of Batch No: %1 found no problems").arg(batchNumber);
}

QString LeftInPendingLine(const QString& batchNumber) {
    return QStringLiteral(
               "Batch No: %1 was left in Pending because of its pre-flight problems; nothing of it was "
               "posted")
        .arg(batchNumber);
}

QString CheckStartLine(const QDateTime& at) {
    return QStringLiteral("Started checking at: ") + RunMessages::LogDateTime(at);
}

QString CheckEndLine(const QDateTime& at) {
    return QStringLiteral("Checking Completed at: ") + RunMessages::LogDateTime(at);
}

}  // namespace PreflightMessages

void ReportFindings(UserInterface& ui, QStringList* log, const QString& batchNumber,
                    const QList<PreflightFinding>& findings, int& rowBase) {
    QStringList lines;
    // The lines are built once so the log and the grid cell carry the same text.
    for (const PreflightFinding& finding : findings) lines.append(PreflightLine(finding));
    // A null log means there is no background log; the grid row is written either way.
    if (log) {
        log->append(PreflightMessages::FoundLine(batchNumber, findings.size()));
        for (const QString& line : lines) log->append(QStringLiteral("  ") + line);
    }
    ui.AddBatchRows(batchNumber, {PreflightMessages::kProgressCaption});
    ui.SetProgressCell(rowBase, ProgressColumn::ErrorCount, static_cast<int>(findings.size()));
    // Lines are joined with newlines and end with one: two findings a and b give "a\nb\n".
    ui.SetProgressCell(rowBase, ProgressColumn::ErrorList, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Processed is ticked only when the batch is posted after all.
    ++rowBase;
    // Lets the grid repaint before the caller goes on, for instance to the prompt in
    // DecideAfterFindings.
    ui.ProcessEvents();
}

PreflightVerdict DecideAfterFindings(UserInterface& ui, const QString& batchNumber,
                                     const QList<PreflightFinding>& findings, bool holdBatchesWithProblems) {
    // A background run never prompts; only the setting chooses between leaving and posting.
    if (ui.IsBackground()) return holdBatchesWithProblems ? PreflightVerdict::Leave : PreflightVerdict::Post;
    switch (ui.AskPreflight(batchNumber, findings)) {
        case PreflightAnswer::PostAnyway:
            return PreflightVerdict::Post;
        case PreflightAnswer::SkipBatch:
            return PreflightVerdict::Leave;
        case PreflightAnswer::OpenMapping:
            return PreflightVerdict::LeaveAndStop;
    }
    // An answer outside the three handled values posts the batch.
    return PreflightVerdict::Post;
}

}  // namespace tarvolaqb

/*
 * Turns a dry run's per-batch verdicts into counts, an outcome word, an exit status, a one-line
 * summary and the alert's lines. Clean is the pivot: OutcomeText, ExitStatus and Summary all
 * branch on stopped first and then on Clean.
 */
#include "report/CheckRecord.h"

#include <algorithm>

namespace tarvolaqb {

QString CheckedBatch::VerdictText() const {
    switch (verdict) {
        case Verdict::Clean:
            return QStringLiteral("clean");
        case Verdict::Problems:
            return QStringLiteral("problems");
        case Verdict::Unreadable:
            return QStringLiteral("cannot be read");
        case Verdict::AlreadyProcessed:
            return QStringLiteral("already processed");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

int CheckRecord::Count(CheckedBatch::Verdict verdict) const {
    return static_cast<int>(
        std::count_if(batches.begin(), batches.end(),
                      [verdict](const CheckedBatch& batch) { return batch.verdict == verdict; }));
}

// Already processed batches do not count against a clean check; only mapping problems and Problems
// or Unreadable batches do.
bool CheckRecord::Clean() const {
    return mappingProblems.isEmpty() && Count(CheckedBatch::Verdict::Problems) == 0 &&
           Count(CheckedBatch::Verdict::Unreadable) == 0;
}

QString CheckRecord::OutcomeText() const {
    if (stopped) return QStringLiteral("stopped");
    return Clean() ? QStringLiteral("completed") : QStringLiteral("completed with problems");
}

int CheckRecord::ExitStatus() const {
    if (stopped) return StoppedExitStatus();
    // Stopped comes before Clean, so a stopped check never reports 0 or 3.
    return Clean() ? 0 : 3;
}

QString CheckRecord::Summary() const {
    QString line = stopped ? StoppedSummary() + QLatin1Char(';')
                           : Title() + QLatin1Char(' ') + OutcomeText() + QLatin1Char(':');
    // The counts come from four separate passes over the batches, for example "3 batches: 1 clean,
    // 1 with problems, 1 cannot be read, 0 already processed"; exactly one batch takes "batch".
    line += QStringLiteral(" %1 %2: %3 clean, %4 with problems, %5 cannot be read, %6 already processed")
                .arg(batches.size())
                .arg(batches.size() == 1 ? QStringLiteral("batch") : QStringLiteral("batches"))
                .arg(Count(CheckedBatch::Verdict::Clean))
                .arg(Count(CheckedBatch::Verdict::Problems))
                .arg(Count(CheckedBatch::Verdict::Unreadable))
                .arg(Count(CheckedBatch::Verdict::AlreadyProcessed));
    for (const QString& problem : mappingProblems) line += QStringLiteral("; ") + problem;
    return line;
}

QStringList CheckRecord::AlertLines() const {
    QStringList lines = mappingProblems;
    for (const CheckedBatch& batch : batches) {
        // Batches without findings are left out whatever their verdict.
        if (batch.findings.isEmpty()) continue;
        lines.append(QString());
        lines.append(QStringLiteral("Batch No: %1 (%2): %3")
                         .arg(batch.batchNumber, batch.fileName, batch.VerdictText()));
        for (const QString& finding : batch.findings) lines.append(QStringLiteral("  ") + finding);
    }
    return lines;
}

}  // namespace tarvolaqb

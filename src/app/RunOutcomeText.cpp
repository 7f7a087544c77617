#include "app/RunOutcomeText.h"

#include <QDir>
#include <QStringList>

#include "app/ProgressGridModel.h"
#include "engine/RunMessages.h"

namespace tarvolaqb {
namespace {

QString Batches(qsizetype count) {
    return count == 1 ? QStringLiteral("batch") : QStringLiteral("batches");
}

// "Inventory: 2 rejected, Payments: 1 rejected" for the modules of a batch.
QString RejectedModules(const ProgressGridModel& progress, const QString& batchNo) {
    QStringList modules;
    for (int row = 0; row < progress.rowCount(); ++row) {
        if (progress.Cell(row, ProgressColumn::BatchNo).toString() != batchNo) continue;
        if (const int rejected = progress.RejectedCount(row); rejected > 0)
            modules.append(QStringLiteral("%1: %2 rejected")
                               .arg(progress.Cell(row, ProgressColumn::TableName).toString())
                               .arg(rejected));
    }
    return modules.join(QStringLiteral(", "));
}

}  // namespace

RunOutcomeText DescribeRunOutcome(const ProgressGridModel& progress, const QString& sProcessedFolder) {
    const qsizetype total = progress.Batches().size();
    if (total == 0) return {};
    const QStringList failed = progress.FailedBatches();
    if (failed.isEmpty())
        return {total == 1 ? QStringLiteral("Batch No %1 succeeded.").arg(progress.Batches().first())
                           : QStringLiteral("All %1 batches succeeded.").arg(total),
                false};
    QStringList parts;
    for (const QString& batchNo : failed)
        parts.append(QStringLiteral("Batch No %1 (%2)").arg(batchNo, RejectedModules(progress, batchNo)));
    QString summary = QStringLiteral("%1 of %2 %3 failed: %4. ")
                          .arg(failed.size())
                          .arg(total)
                          .arg(Batches(total), parts.join(QStringLiteral("; ")));
    summary += QStringLiteral("The rejected rows went back to Tarvola in the result files in %1")
                   .arg(QDir::toNativeSeparators(sProcessedFolder));
    return {summary, true};
}

QString CompletionText(const ProgressGridModel& progress, bool bReportAvailable) {
    const QStringList failed = progress.FailedBatches();
    if (failed.isEmpty()) return RunMessages::kProcessingCompleted;
    const qsizetype total = progress.Batches().size();
    return QStringLiteral("%1: %2 of %3 %4 failed, see the %5")
        .arg(RunMessages::kProcessingCompleted)
        .arg(failed.size())
        .arg(total)
        .arg(Batches(total),
             bReportAvailable ? QStringLiteral("run report") : QStringLiteral("Process page"));
}

}  // namespace tarvolaqb

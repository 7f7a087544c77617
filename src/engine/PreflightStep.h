#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/PreflightFinding.h"
#include "core/UserInterface.h"

namespace tarvolaqb {

// What the run does with a batch once its pre-flight check has found problems.
enum class PreflightVerdict {
    Post,          // post it as today; the rejections that follow were explained first
    Leave,         // leave it in Pending, untouched: nothing posted, no result file, no move
    LeaveAndStop,  // leave it, take no further batch, and open the Mapping page
};

namespace PreflightMessages {

inline const QString kProgressCaption = QStringLiteral("Pre-flight check");

QString FoundLine(const QString& batchNumber, qsizetype count);
QString CleanLine(const QString& batchNumber);
QString LeftInPendingLine(const QString& batchNumber);
QString CheckStartLine(const QDateTime& at);
QString CheckEndLine(const QDateTime& at);

}  // namespace PreflightMessages

// Reports a batch's findings before anything of it is posted: a line for the
// batch and one per finding in the background log (when there is one), and a
// progress-grid row for the check whose error count and error list show
// them; rowBase moves past that row.
void ReportFindings(UserInterface& ui, QStringList* log, const QString& batchNumber,
                    const QList<PreflightFinding>& findings, int& rowBase);

// Interactive runs ask (Post anyway, Skip this batch, Open Mapping); a
// background run leaves the batch when HoldBatchesWithProblems is set and
// posts it otherwise.
PreflightVerdict DecideAfterFindings(UserInterface& ui, const QString& batchNumber,
                                     const QList<PreflightFinding>& findings, bool holdBatchesWithProblems);

}  // namespace tarvolaqb

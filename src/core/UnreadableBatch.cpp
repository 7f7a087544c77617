/*
 * Builds the unreadable-batch texts so the log line and the deletion question share one wording;
 * the question is the line with its advice and question appended.
 */
#include "core/UnreadableBatch.h"

namespace tarvolaqb {

QString UnreadableBatchLine(const QString& error, const QString& batchNumber) {
    return error + QLatin1Char('\r') + QStringLiteral("error with Batch No: ") + batchNumber;
}

QString UnreadableBatchQuestion(const QString& error, const QString& batchNumber) {
    return UnreadableBatchLine(error, batchNumber) +
           QStringLiteral(
               ", the batch file is not useable and should be deleted. The Batch can be reposted within "
               "Tarvola") +
           QStringLiteral(", do you wish to delete this batch file");
}

}  // namespace tarvolaqb

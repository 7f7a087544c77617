#include "engine/RunMessages.h"

#include <QLocale>

namespace tarvolaqb::RunMessages {

QString LogDateTime(const QDateTime& at) {
    const QLocale locale = QLocale::system();
    return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(at.time(), QLocale::LongFormat);
}

QString RunStartLine(const QDateTime& at) { return QStringLiteral("Started processing at: ") + LogDateTime(at); }

QString RunEndLine(const QDateTime& at) { return QStringLiteral("Processing Completed at: ") + LogDateTime(at); }

QString BatchStartLine(const QString& batchNumber) { return QStringLiteral("Processing Batch No: ") + batchNumber; }

QString AlreadyProcessed(const QString& batchNumber) {
    return QStringLiteral("Batch No: ") + batchNumber + QStringLiteral(" has already been processed and will be skipped");
}

QString UnreadableBatchLine(const QString& error, const QString& batchNumber) {
    return error + QLatin1Char('\r') + QStringLiteral("error with Batch No: ") + batchNumber;
}

QString UnreadableBatchQuestion(const QString& error, const QString& batchNumber) {
    return UnreadableBatchLine(error, batchNumber) +
           QStringLiteral(", the batch file is not useable and should be deleted. The Batch can be reposted within "
                          "Tarvola") +
           QStringLiteral(", do you wish to delete this batch file");
}

}  // namespace tarvolaqb::RunMessages

/*
 * Looks up which company file a batch was posted to by reading the JSON run reports, newest first,
 * and takes the company file of the first report naming that batch with at least one posting. Each
 * answer, empty or not, is cached.
 */
#include "engine/PostedCompanyFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "report/RunReport.h"

namespace tarvolaqb {

QString PostedCompanyFile::Of(const QString& batchFile) {
    const QString key = batchFile.toCaseFolded();
    if (const auto found = known_.constFind(key); found != known_.cend()) return *found;
    QString companyFile;
    // Only a run's own reports: not the dry run's, an undo's or a reconciliation's.
    static const QRegularExpression runReportName(QStringLiteral("^\\d{8}_\\d{4}(_\\d+)?$"));
    const QFileInfoList reports =
        reportsFolder_.isEmpty()
            ? QFileInfoList()
            : QDir(reportsFolder_).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    for (const QFileInfo& report : reports) {
        if (!runReportName.match(report.completeBaseName()).hasMatch()) continue;
        QFile file(report.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const RunRecord record = RunRecordFromJson(file.readAll());
        if (record.companyFile.isEmpty()) continue;
        for (const BatchOutcome& batch : record.batches)
            if (batch.fileName.compare(batchFile, Qt::CaseInsensitive) == 0 && batch.Posted() > 0)
                companyFile = record.companyFile;
        if (!companyFile.isEmpty()) break;
    }
    // An empty answer is cached too, so a report written later is not seen by this object.
    known_.insert(key, companyFile);
    return companyFile;
}

}  // namespace tarvolaqb

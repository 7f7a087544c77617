#pragma once

#include <QByteArray>
#include <QString>

#include "report/RunRecord.h"

namespace tarvolaqb {

// The run report for monitoring tools: the record's facts as JSON.
QByteArray RunReportJson(const RunRecord& record);
// The run report for people: one self-contained HTML page (no script, no
// outside asset) that prints well.
QByteArray RunReportHtml(const RunRecord& record);

// The run record as its JSON report keeps it: the run's times, its stop, the
// batches with their status, problems, result file and module counts.
RunRecord RunRecordFromJson(const QByteArray& json);

// The HTML report of the newest run whose JSON report lies in the folder
// (empty: none); the record read from that JSON goes to record.
QString LatestRunReport(const QString& folder, RunRecord* record);

}  // namespace tarvolaqb

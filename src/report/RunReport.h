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

// Writes stem + ".html" and stem + ".json", each replaced atomically. Returns
// the HTML file's path; throws LinkError naming the file that cannot be written.
QString WriteRunReport(const RunRecord& record, const QString& stem);

}  // namespace tarvolaqb

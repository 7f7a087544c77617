#pragma once

#include <QByteArray>
#include <QString>

#include "report/ReconcileRecord.h"

namespace tarvolaqb {

// The reconciliation for monitoring tools: the record's facts as JSON.
QByteArray ReconcileReportJson(const ReconcileRecord& record);
// The reconciliation for people: one self-contained HTML page (no script,
// nothing fetched) that prints well.
QByteArray ReconcileReportHtml(const ReconcileRecord& record);

}  // namespace tarvolaqb

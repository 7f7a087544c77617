#pragma once

#include <QByteArray>
#include <QString>

#include "report/UndoRecord.h"

namespace tarvolaqb {

// The undo's report, as a run's: the facts as JSON for monitoring tools and
// one self-contained HTML page for people.
QByteArray UndoReportJson(const UndoRecord& record);
QByteArray UndoReportHtml(const UndoRecord& record);

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace tarvolaqb {

// Opens a run's report in the desktop's browser; false when there is none
// or the desktop cannot open it.
bool OpenRunReport(const QString& path);

// The window's "Open run report" action (acOpenRunReport), added to the
// window; it opens the report path gives (the report of the run the Process
// page shows). Pages place it where they offer it.
QAction* AddOpenRunReportAction(QWidget& window, std::function<QString()> path);

}  // namespace tarvolaqb

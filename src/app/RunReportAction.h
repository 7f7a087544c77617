#pragma once

class QAction;
class QWidget;

namespace tarvolaqb {

class Link;

// Opens the last run's report in the desktop's browser; false when no run
// has written one yet or the desktop cannot open it.
bool OpenRunReport(const Link& link);

// The window's "Open run report" action (acOpenRunReport), added to the
// window; pages place it where they offer it.
QAction* AddOpenRunReportAction(QWidget& window, const Link& link);

}  // namespace tarvolaqb

/*
 * Opens a run's report file through the desktop, and puts an "Open run report" action on the
 * window that asks its callback for the path each time it fires.
 */
#include "app/RunReportAction.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace tarvolaqb {

bool OpenRunReport(const QString& path) {
    // An empty path returns false before openUrl is called, so a run without a report does
    // nothing.
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QAction* AddOpenRunReportAction(QWidget& window, std::function<QString()> path) {
    auto* action = new QAction(QStringLiteral("Open run report"), &window);
    action->setObjectName(QStringLiteral("acOpenRunReport"));
    QObject::connect(action, &QAction::triggered, &window,
                     [path = std::move(path)] { OpenRunReport(path()); });
    window.addAction(action);
    return action;
}

}  // namespace tarvolaqb

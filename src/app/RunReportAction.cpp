#include "app/RunReportAction.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#include "engine/Link.h"

namespace tarvolaqb {

bool OpenRunReport(const Link& link) {
    const QString path = link.LastRunReportPath();
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QAction* AddOpenRunReportAction(QWidget& window, const Link& link) {
    auto* action = new QAction(QStringLiteral("Open run report"), &window);
    action->setObjectName(QStringLiteral("acOpenRunReport"));
    QObject::connect(action, &QAction::triggered, &window, [&link] { OpenRunReport(link); });
    window.addAction(action);
    return action;
}

}  // namespace tarvolaqb

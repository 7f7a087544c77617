#include "RequestLog.h"

#include <QFile>
#include <QRegularExpression>

#include "LinkFolder.h"

namespace tarvolaqb::e2e {

QStringList RequestNames(const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(log.readAll());
    QStringList names;
    static const QRegularExpression request(QStringLiteral("<QBXMLMsgsRq[^>]*>\\s*<(\\w+)Rq[\\s>]"));
    for (auto it = request.globalMatch(text); it.hasNext();) names.append(it.next().captured(1));
    return names;
}

QStringList BaselineRequests(const BatchBuilder& batch) {
    LinkFolder baseline;
    baseline.AddBatch(QStringLiteral("F_1.dat"), batch);
    const QString logPath = baseline.Folder() + QStringLiteral("requests.log");
    qputenv("TARVOLAQB_SANDBOX_REQUEST_LOG", logPath.toUtf8());
    baseline.RunBackground();
    qunsetenv("TARVOLAQB_SANDBOX_REQUEST_LOG");
    return RequestNames(logPath);
}

}  // namespace tarvolaqb::e2e

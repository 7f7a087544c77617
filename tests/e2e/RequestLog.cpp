/*
 * Reads the sandbox request log, written to the path named by TARVOLAQB_SANDBOX_REQUEST_LOG, and
 * reduces it to forms tests can compare across runs.
 */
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
    // Captures the first request in each message set without its Rq suffix, so "<AccountQueryRq>"
    // gives "AccountQuery".
    static const QRegularExpression request(QStringLiteral("<QBXMLMsgsRq[^>]*>\\s*<(\\w+)Rq[\\s>]"));
    for (auto it = request.globalMatch(text); it.hasNext();) names.append(it.next().captured(1));
    return names;
}

QString PostingAddRequests(const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(log.readAll());
    // The match is lazy up to the closing tag and may span lines, and it covers only the three add
    // kinds.
    static const QRegularExpression add(
        QStringLiteral("<QBXMLMsgsRq[^>]*>\\s*<(JournalEntry|Bill|VendorCredit)AddRq[\\s>].*?</QBXMLMsgsRq>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression setId(QStringLiteral("newMessageSetID=\"[^\"]*\""));
    QStringList adds;
    for (auto it = add.globalMatch(text); it.hasNext();)
        adds.append(it.next().captured(0).replace(setId, QStringLiteral("newMessageSetID=\"*\"")));
    return adds.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Posts the batch alone in a fresh folder, with logging enabled only around that run.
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

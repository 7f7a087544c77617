// The dry run's report: the facts as JSON for monitoring tools and one
// self-contained HTML page for people.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/CheckRecord.h"
#include "report/ReportPage.h"

namespace tarvolaqb {

// Each batch becomes an object with its verdict as the same words VerdictText gives, so the JSON
// and the HTML agree.
QByteArray CheckRecord::ReportJson() const {
    QJsonArray checked;
    for (const CheckedBatch& batch : batches)
        checked.append(QJsonObject{{QStringLiteral("batchNumber"), batch.batchNumber},
                                   {QStringLiteral("fileName"), batch.fileName},
                                   {QStringLiteral("verdict"), batch.VerdictText()},
                                   {QStringLiteral("findings"), QJsonArray::fromStringList(batch.findings)}});
    // The shared frame fields come first; the check's own fields are added to it.
    QJsonObject report = FrameJson();
    report.insert(QStringLiteral("operation"), Noun());
    report.insert(QStringLiteral("pendingFolder"), pendingFolder);
    report.insert(QStringLiteral("mappingProblems"), QJsonArray::fromStringList(mappingProblems));
    report.insert(QStringLiteral("batches"), checked);
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray CheckRecord::ReportHtml() const {
    // The page title carries the start time as day/month/year and 24-hour time.
    const QString title =
        QStringLiteral("Tarvola - Reckon check ") + started.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Stopped wins over the verdict; a check with any problem is given "with-failures".
    const QString outcome = stopped   ? QStringLiteral("stopped")
                            : Clean() ? QStringLiteral("succeeded")
                                      : QStringLiteral("with-failures");
    QString html = PageHead(*this, title, outcome, {{QStringLiteral("Pending folder"), pendingFolder}});
    html += QStringLiteral(
        "<p>Every pending batch file was read, staged and checked as a run would check it; nothing was "
        "posted, registered, written back or moved.</p>");
    // The mapping problems come before the batches, as they would stop a run before any batch is
    // taken.
    if (!mappingProblems.isEmpty())
        html += QStringLiteral("<h2>A run would stop at</h2>") + List(mappingProblems);
    // With nothing pending, the page says so instead of showing an empty list of batches.
    if (batches.isEmpty()) html += QStringLiteral("<p>No accounting batch files are pending.</p>");
    for (const CheckedBatch& batch : batches) {
        // Only Problems and Unreadable are marked failed; an already processed batch keeps the
        // succeeded style.
        const bool flagged = batch.verdict == CheckedBatch::Verdict::Problems ||
                             batch.verdict == CheckedBatch::Verdict::Unreadable;
        html += QStringLiteral("<h2>Batch No: ") + E(batch.batchNumber) + QStringLiteral(" (") +
                E(batch.fileName) + QStringLiteral(") <span class=\"outcome ") +
                (flagged ? QStringLiteral("failed") : QStringLiteral("succeeded")) + QStringLiteral("\">") +
                E(batch.VerdictText()) + QStringLiteral("</span></h2>") + List(batch.findings);
    }
    // The closing tags are added here, after the last batch, and the page is returned as UTF-8.
    return (html + QStringLiteral("</body></html>\n")).toUtf8();
}

}  // namespace tarvolaqb

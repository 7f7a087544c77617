/*
 * Renders an UndoRecord as two reports: an indented JSON document built on the record's FrameJson
 * frame, and one HTML page made of PageHead, the notes list and two tables. The anonymous helpers
 * give each outcome a fixed JSON key, pick the page's status class from the exit status, and build
 * the per-kind and per-posting tables from record.Kinds() and record.entries. The JSON always
 * carries both arrays. The HTML leaves both tables out when the batch is unknown, the record is
 * marked beforeMemory, or the run stopped. UndoRecord::ReportJson and ReportHtml only forward to
 * the two free functions.
 */
#include "report/UndoReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/ReportPage.h"
#include "report/RunRecord.h"

namespace tarvolaqb {

namespace {

// Gives each outcome the camelCase key written under "outcome" in the JSON. The key does not
// depend on whether the record is a check, so "wouldDelete" and "deleted" stay distinct values.
QString OutcomeKey(UndoOutcome outcome) {
    switch (outcome) {
        case UndoOutcome::Deleted:
            return QStringLiteral("deleted");
        case UndoOutcome::WouldDelete:
            return QStringLiteral("wouldDelete");
        case UndoOutcome::AlreadyGone:
            return QStringLiteral("alreadyGone");
        case UndoOutcome::LeftChanged:
            return QStringLiteral("leftChanged");
        case UndoOutcome::LeftUnversioned:
            return QStringLiteral("leftUnversioned");
        case UndoOutcome::LeftRefused:
            return QStringLiteral("leftRefused");
        case UndoOutcome::LeftNoAnswer:
            return QStringLiteral("leftNoAnswer");
    }
    // A value outside the listed enumerators falls through the switch and yields an empty key
    // instead of a guessed one.
    return {};
}

// Picks the class passed to PageHead from the exit status: 0 gives "succeeded", 1 gives "stopped",
// and any other value, for example 2, gives "with-failures".
QString OutcomeClass(const UndoRecord& record) {
    if (record.ExitStatus() == 0) return QStringLiteral("succeeded");
    return record.ExitStatus() == 1 ? QStringLiteral("stopped") : QStringLiteral("with-failures");
}

// Builds one row per entry, in the order of record.entries. With no entries, a single sentence
// takes the place of the table, so the page never shows a header row with no body.
QString EntriesTable(const UndoRecord& record) {
    if (record.entries.isEmpty()) return QStringLiteral("<p>No posting of the batch was left to undo.</p>");
    QString html = QStringLiteral(
        "<table><tr><th>Module</th><th>Key</th><th>Transaction</th><th>Date</th><th>Amount</th>"
        "<th>Outcome</th><th>Message from Reckon</th></tr>");
    // An entry that was left in place gets a hand-built cell with class "flag", its text escaped
    // through E, instead of a plain Cell. When the amount was not read back (amountFromReckon
    // false), the amount cell ends in " (as posted)".
    for (const UndoEntry& entry : record.entries)
        html += QStringLiteral("<tr>") + Cell(entry.caption) + Cell(entry.key) +
                Cell(KindWords(entry.txnKind) + QLatin1Char(' ') + entry.txnId) + Cell(entry.txnDate) +
                Cell(FormatMoney(entry.amount) +
                         (entry.amountFromReckon ? QString() : QStringLiteral(" (as posted)")),
                     true) +
                (entry.Left() ? QStringLiteral("<td class=\"flag\">") + E(entry.OutcomeText()) +
                                    QStringLiteral("</td>")
                              : Cell(entry.OutcomeText())) +
                Cell(entry.message) + QStringLiteral("</tr>");
    return html + QStringLiteral("</table>");
}

// The second column's heading follows record.check, so a check run reads "Would be deleted". Each
// row of record.Kinds() gives counts and amounts for deleted, left and already-gone postings.
QString KindsTable(const UndoRecord& record) {
    QString html =
        QStringLiteral("<table><tr><th>Kind</th><th>") +
        (record.check ? QStringLiteral("Would be deleted") : QStringLiteral("Deleted")) +
        QStringLiteral("</th><th>Amount</th><th>Left</th><th>Amount left</th><th>Already gone</th></tr>");
    for (const UndoKindTotals& kind : record.Kinds())
        html += QStringLiteral("<tr>") + Cell(kind.words) + Cell(QString::number(kind.deleted), true) +
                Cell(FormatMoney(kind.amountDeleted), true) + Cell(QString::number(kind.left), true) +
                Cell(FormatMoney(kind.amountLeft), true) + Cell(QString::number(kind.alreadyGone), true) +
                QStringLiteral("</tr>");
    return html + QStringLiteral("</table>");
}

}  // namespace

// Writes one object per entry in entries order and one per kind, with money passed through
// JsonMoney. "left" is written from entry.Left(), so a reader does not have to work it out from
// the outcome key.
QByteArray UndoReportJson(const UndoRecord& record) {
    QJsonArray entries;
    for (const UndoEntry& entry : record.entries)
        entries.append(QJsonObject{{QStringLiteral("table"), entry.table},
                                   {QStringLiteral("caption"), entry.caption},
                                   {QStringLiteral("key"), entry.key},
                                   {QStringLiteral("txnKind"), entry.txnKind},
                                   {QStringLiteral("txnId"), entry.txnId},
                                   {QStringLiteral("txnDate"), entry.txnDate},
                                   {QStringLiteral("debit"), JsonMoney(entry.debitTotal)},
                                   {QStringLiteral("amount"), JsonMoney(entry.amount)},
                                   {QStringLiteral("amountFromReckon"), entry.amountFromReckon},
                                   {QStringLiteral("outcome"), OutcomeKey(entry.outcome)},
                                   {QStringLiteral("left"), entry.Left()},
                                   {QStringLiteral("message"), entry.message},
                                   {QStringLiteral("statusCode"), entry.statusCode}});
    QJsonArray kinds;
    for (const UndoKindTotals& kind : record.Kinds())
        kinds.append(QJsonObject{{QStringLiteral("kind"), kind.txnKind},
                                 {QStringLiteral("words"), kind.words},
                                 {QStringLiteral("deleted"), kind.deleted},
                                 {QStringLiteral("left"), kind.left},
                                 {QStringLiteral("alreadyGone"), kind.alreadyGone},
                                 {QStringLiteral("amountDeleted"), JsonMoney(kind.amountDeleted)},
                                 {QStringLiteral("amountLeft"), JsonMoney(kind.amountLeft)}});
    // Starts from the record's common frame and then inserts the undo fields. QJsonObject::insert
    // replaces a key that already exists, so these values win over any frame key with the same
    // name. "undo" is always true.
    QJsonObject report = record.FrameJson();
    report.insert(QStringLiteral("operation"), record.Noun());
    report.insert(QStringLiteral("undo"), true);
    report.insert(QStringLiteral("check"), record.check);
    report.insert(QStringLiteral("batchNumber"), record.batchNumber);
    report.insert(QStringLiteral("batchFiles"), QJsonArray::fromStringList(record.batchFiles));
    report.insert(QStringLiteral("undoneBefore"), record.undoneBefore);
    report.insert(QStringLiteral("notes"), QJsonArray::fromStringList(record.notes));
    report.insert(QStringLiteral("notRenamed"), QJsonArray::fromStringList(record.notRenamed));
    report.insert(QStringLiteral("companyNotRecorded"), record.companyNotRecorded);
    report.insert(QStringLiteral("kinds"), kinds);
    report.insert(QStringLiteral("postings"), entries);
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

// The title depends on record.check, and the batch number is appended to either prefix.
QByteArray UndoReportHtml(const UndoRecord& record) {
    const QString title = (record.check ? QStringLiteral("Tarvola - Reckon undo check, Batch No: ")
                                        : QStringLiteral("Tarvola - Reckon undo, Batch No: ")) +
                          record.batchNumber;
    QString html = PageHead(record, title, OutcomeClass(record),
                            {{QStringLiteral("Batch files"), record.batchFiles.join(QStringLiteral(", "))}});
    html += List(record.notes);
    // When the batch is unknown, beforeMemory is set, or the run stopped, the page shows only its
    // head and notes. The counts in the tables would have nothing to rest on in those cases.
    if (!record.unknownBatch && !record.beforeMemory && !record.stopped)
        html += QStringLiteral("<h2>By kind, amounts as Reckon holds them</h2>") + KindsTable(record) +
                QStringLiteral("<h2>Postings</h2>") + EntriesTable(record);
    html += QStringLiteral("</body></html>\n");
    // The page is built as a QString and handed out as UTF-8 bytes.
    return html.toUtf8();
}

// Both members forward to the free functions, so the two report paths stay the same.
QByteArray UndoRecord::ReportJson() const {
    return UndoReportJson(*this);
}

QByteArray UndoRecord::ReportHtml() const {
    return UndoReportHtml(*this);
}

}  // namespace tarvolaqb

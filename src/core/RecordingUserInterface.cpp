/*
 * Implements the recording test face: each call appends what the core asked or showed to a public
 * list or counter, and questions pop answers from scripted queues, falling back to a fixed default
 * when a queue is empty. Progress rows are maps from column number to value, so tests can read
 * back any cell the core set.
 */
#include "core/RecordingUserInterface.h"

namespace tarvolaqb {

bool RecordingUserInterface::AskYesNo(const QString& question, const QString&) {
    questions.append(question);
    // The background line is ignored; only the question text is recorded.
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString RecordingUserInterface::AskText(const QString& caption, const QString& prompt,
                                        const QString& initial) {
    textPrompts.append(caption + QStringLiteral(": ") + prompt);
    // An empty queue keeps the initial text, as faces that cannot ask do.
    return textAnswers.isEmpty() ? initial : textAnswers.takeFirst();
}

PreflightAnswer RecordingUserInterface::AskPreflight(const QString& batchNo,
                                                     const QList<PreflightFinding>& findings) {
    preflightBatches.append(batchNo);
    preflightFindings.append(findings);
    return preflightAnswers.isEmpty() ? PreflightAnswer::PostAnyway : preflightAnswers.takeFirst();
}

// Rows are appended, so row numbers continue across batches until ClearProgress: two captions
// after three earlier rows become rows 3 and 4.
void RecordingUserInterface::AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) {
    for (const QString& caption : moduleCaptions) {
        QMap<int, QVariant> row;
        row[static_cast<int>(ProgressColumn::TableName)] = caption;
        row[static_cast<int>(ProgressColumn::BatchNo)] = batchNo;
        progressRows.append(row);
    }
}

void RecordingUserInterface::SetProgressCell(int row, ProgressColumn column, const QVariant& value) {
    // A write to a row that was never added is dropped.
    if (row >= 0 && row < progressRows.size()) progressRows[row][static_cast<int>(column)] = value;
}

void RecordingUserInterface::ShowPendingCount(const QString& labelText, bool enabled) {
    pendingLabel = labelText;
    processEnabled = enabled;
}

void RecordingUserInterface::ShowRequestXml(const QString& xml, bool onlyWhenDebugPageActive) {
    requestXml.append(xml);
    requestXmlOnlyOnDebugPage.append(onlyWhenDebugPageActive);
}

QStringList RecordingUserInterface::MessageTexts() const {
    QStringList texts;
    for (const UserMessage& message : messages) texts.append(message.text);
    return texts;
}

QVariant RecordingUserInterface::Cell(int row, ProgressColumn column) const {
    if (row < 0 || row >= progressRows.size()) return {};
    return progressRows[row].value(static_cast<int>(column));
}

}  // namespace tarvolaqb

/*
 * Turns a run's record into indented JSON, reads such JSON back into a RunRecord, and finds the
 * newest run report in a folder. The writer nests run, batch, module and difference objects
 * through small helpers. The reader mirrors it with BatchFromJson and TotalsFromJson, so each key
 * it asks for must keep the writer's spelling. Derived values such as unexplained, balanced,
 * totalsDiffer, whatToDo and the batch-wide counts are written but never read back.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

#include "report/DifferenceText.h"
#include "report/ReportPage.h"
#include "report/RunReport.h"

namespace tarvolaqb {

namespace {

QJsonObject AmountsJson(const Amounts& amounts) {
    return {{QStringLiteral("debit"), JsonMoney(amounts.debit)},
            {QStringLiteral("credit"), JsonMoney(amounts.credit)}};
}

// Expenses, GST and payables go under the keys that LedgerFromJson reads back, each through
// JsonMoney.
QJsonObject LedgerJson(const LedgerTotals& totals) {
    return {{QStringLiteral("expenses"), JsonMoney(totals.expenses)},
            {QStringLiteral("gst"), JsonMoney(totals.gst)},
            {QStringLiteral("payables"), JsonMoney(totals.payables)}};
}

// One object per posting difference, in list order; its fields match, one for one, what
// TotalsFromJson rebuilds into a PostingDifference.
QJsonArray DifferencesJson(const QList<PostingDifference>& differences) {
    QJsonArray array;
    for (const PostingDifference& difference : differences)
        array.append(QJsonObject{{QStringLiteral("key"), difference.key},
                                 {QStringLiteral("supplierCredit"), difference.supplierCredit},
                                 {QStringLiteral("sides"), AmountsJson(difference.sides)},
                                 {QStringLiteral("account"), LedgerJson(difference.ledger)}});
    return array;
}

// postCreditTax only words the whatToDo advice. The two balanced flags come from different tests:
// the control one negates TotalsDiffer, the account one asks whether LedgerUnexplained is zero,
// and totalsDiffer comes from a third method, ControlTotalsDiffer.
QJsonObject ModuleJson(const ModuleOutcome& module, bool postCreditTax) {
    return {{QStringLiteral("table"), module.table},
            {QStringLiteral("caption"), module.caption},
            {QStringLiteral("posted"), module.posted},
            {QStringLiteral("modified"), module.modified},
            {QStringLiteral("alreadyThere"), module.alreadyThere},
            {QStringLiteral("rejected"), module.rejected},
            {QStringLiteral("beforeCutover"), module.beforeCutover},
            {QStringLiteral("rowsRejected"), module.rowsRejected},
            {QStringLiteral("controlTotals"),
             QJsonObject{{QStringLiteral("erp"), AmountsJson(module.erp)},
                         {QStringLiteral("reckon"), AmountsJson(module.reckon)},
                         {QStringLiteral("alreadyThere"), AmountsJson(module.already)},
                         {QStringLiteral("rejected"), AmountsJson(module.rejectedTotals)},
                         {QStringLiteral("unexplained"), AmountsJson(module.Unexplained())},
                         {QStringLiteral("balanced"), !module.TotalsDiffer()}}},
            // As an accountant reads them: a supplier credit takes off, GST apart.
            {QStringLiteral("accountTotals"),
             QJsonObject{{QStringLiteral("erp"), LedgerJson(module.erpLedger)},
                         {QStringLiteral("accepted"), LedgerJson(module.acceptedLedger)},
                         {QStringLiteral("alreadyThere"), LedgerJson(module.alreadyLedger)},
                         {QStringLiteral("rejected"), LedgerJson(module.rejectedLedger)},
                         {QStringLiteral("unexplained"), LedgerJson(module.LedgerUnexplained())},
                         {QStringLiteral("balanced"), module.LedgerUnexplained().IsZero()}}},
            // Any of the two unbalanced, the postings behind it and what to do.
            {QStringLiteral("totalsDiffer"), module.ControlTotalsDiffer()},
            {QStringLiteral("differences"), DifferencesJson(module.differences)},
            {QStringLiteral("whatToDo"), DifferenceAdvice(module, postCreditTax)}};
}

// Shared by rejected postings and rejected rows; only rows carry a sysUniqueId, so the key is
// present when rows is true and absent otherwise rather than written empty.
QJsonArray EntriesJson(const QList<RejectedEntry>& entries, bool rows) {
    QJsonArray array;
    for (const RejectedEntry& entry : entries) {
        QJsonObject object{{QStringLiteral("table"), entry.table},
                           {QStringLiteral("caption"), entry.caption},
                           {QStringLiteral("key"), entry.key},
                           {QStringLiteral("message"), entry.message},
                           {QStringLiteral("statusCode"), entry.statusCode},
                           {QStringLiteral("hint"), entry.hint}};
        if (rows) object.insert(QStringLiteral("sysUniqueId"), entry.sysUniqueId);
        array.append(object);
    }
    return array;
}

// Status is written as StatusText's word; on reading, only "succeeded" and "failed" are recognised
// and anything else comes back as LeftInPending. The counts from posted to rowsRejected come from
// the batch's own methods, not summed here.
QJsonObject BatchJson(const BatchOutcome& batch, bool postCreditTax) {
    QJsonArray modules;
    for (const ModuleOutcome& module : batch.modules) modules.append(ModuleJson(module, postCreditTax));
    return {{QStringLiteral("batchNumber"), batch.batchNumber},
            {QStringLiteral("fileName"), batch.fileName},
            {QStringLiteral("status"), batch.StatusText()},
            {QStringLiteral("problems"), QJsonArray::fromStringList(batch.problems)},
            {QStringLiteral("pendingWhy"), batch.pendingWhy},
            {QStringLiteral("resultFile"), batch.resultFile},
            {QStringLiteral("posted"), batch.Posted()},
            {QStringLiteral("alreadyThere"), batch.AlreadyThere()},
            {QStringLiteral("rejected"), batch.Rejected()},
            {QStringLiteral("beforeCutover"), batch.BeforeCutover()},
            {QStringLiteral("rowsRejected"), batch.RowsRejected()},
            {QStringLiteral("modules"), modules},
            {QStringLiteral("rejectedPostings"), EntriesJson(batch.rejectedPostings, false)},
            {QStringLiteral("rejectedRows"), EntriesJson(batch.rejectedRows, true)}};
}

}  // namespace

// Every batch is written with the same record-wide postCreditTax. The frame from FrameJson comes
// first and the run's keys are inserted over it, so a key of the same name here replaces the
// frame's.
QByteArray RunReportJson(const RunRecord& record) {
    QJsonArray batches;
    for (const BatchOutcome& batch : record.batches) batches.append(BatchJson(batch, record.postCreditTax));
    QJsonObject report = record.FrameJson();
    report.insert(QStringLiteral("operation"), QStringLiteral("run"));
    report.insert(QStringLiteral("notTaken"), QJsonArray::fromStringList(record.notTaken));
    report.insert(QStringLiteral("cutover"), record.cutover.toString(Qt::ISODate));
    report.insert(QStringLiteral("pendingFolder"), record.pendingFolder);
    report.insert(QStringLiteral("processedFolder"), record.processedFolder);
    report.insert(QStringLiteral("problems"), QJsonArray::fromStringList(record.problems));
    report.insert(QStringLiteral("findings"), QJsonArray::fromStringList(record.findings));
    report.insert(QStringLiteral("controlTotalsDiffer"), record.ControlTotalsDiffer());
    report.insert(QStringLiteral("differenceNote"), DifferenceNote(record));
    report.insert(QStringLiteral("batches"), batches);
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray RunRecord::ReportJson() const {
    return RunReportJson(*this);
}

}  // namespace tarvolaqb

namespace tarvolaqb {

namespace {

// Reads a JSON array of strings; a missing or non-array value gives an empty list, and a
// non-string item gives an empty string in its place.
QStringList Strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray()) list.append(item.toString());
    return list;
}

// The inverse of StatusText for the two words it knows; an empty or unknown status, including one
// from a missing key, falls back to LeftInPending.
BatchStatus StatusFromText(const QString& text) {
    if (text == QLatin1String("succeeded")) return BatchStatus::Succeeded;
    if (text == QLatin1String("failed")) return BatchStatus::Failed;
    return BatchStatus::LeftInPending;
}

// A missing key or a missing object reads as 0, so a report without totals restores zero amounts
// rather than failing.
Amounts AmountsFromJson(const QJsonValue& value) {
    return {value[QStringLiteral("debit")].toDouble(), value[QStringLiteral("credit")].toDouble()};
}

LedgerTotals LedgerFromJson(const QJsonValue& value) {
    return {value[QStringLiteral("expenses")].toDouble(), value[QStringLiteral("gst")].toDouble(),
            value[QStringLiteral("payables")].toDouble()};
}

// The control totals come back too: after a restart the Process page still
// says where money differs.
void TotalsFromJson(const QJsonObject& entry, ModuleOutcome& module) {
    // Each group is read by key, so a missing controlTotals or accountTotals object leaves every
    // amount in it at 0.
    const QJsonValue totals = entry.value(QStringLiteral("controlTotals"));
    module.erp = AmountsFromJson(totals[QStringLiteral("erp")]);
    module.reckon = AmountsFromJson(totals[QStringLiteral("reckon")]);
    module.already = AmountsFromJson(totals[QStringLiteral("alreadyThere")]);
    module.rejectedTotals = AmountsFromJson(totals[QStringLiteral("rejected")]);
    const QJsonValue ledger = entry.value(QStringLiteral("accountTotals"));
    module.erpLedger = LedgerFromJson(ledger[QStringLiteral("erp")]);
    module.acceptedLedger = LedgerFromJson(ledger[QStringLiteral("accepted")]);
    module.alreadyLedger = LedgerFromJson(ledger[QStringLiteral("alreadyThere")]);
    module.rejectedLedger = LedgerFromJson(ledger[QStringLiteral("rejected")]);
    // Differences are appended to whatever the module already holds; the brace order must follow
    // PostingDifference's member order, just as DifferencesJson wrote the fields.
    for (const QJsonValue& value : entry.value(QStringLiteral("differences")).toArray())
        module.differences.append({value[QStringLiteral("key")].toString(),
                                   value[QStringLiteral("supplierCredit")].toBool(),
                                   AmountsFromJson(value[QStringLiteral("sides")]),
                                   LedgerFromJson(value[QStringLiteral("account")])});
}

// Rebuilds one batch from its JSON; the derived values that BatchJson writes are not read.
BatchOutcome BatchFromJson(const QJsonObject& object) {
    BatchOutcome batch;
    batch.batchNumber = object.value(QStringLiteral("batchNumber")).toString();
    batch.fileName = object.value(QStringLiteral("fileName")).toString();
    batch.status = StatusFromText(object.value(QStringLiteral("status")).toString());
    batch.problems = Strings(object.value(QStringLiteral("problems")));
    batch.pendingWhy = object.value(QStringLiteral("pendingWhy")).toString();
    batch.resultFile = object.value(QStringLiteral("resultFile")).toString();
    for (const QJsonValue& value : object.value(QStringLiteral("modules")).toArray()) {
        const QJsonObject entry = value.toObject();
        // batch.Module returns the module for this table and caption by reference, so the fields
        // below are set on the batch's own entry.
        ModuleOutcome& module = batch.Module(entry.value(QStringLiteral("table")).toString(),
                                             entry.value(QStringLiteral("caption")).toString());
        module.posted = entry.value(QStringLiteral("posted")).toInt();
        module.modified = entry.value(QStringLiteral("modified")).toInt();
        module.alreadyThere = entry.value(QStringLiteral("alreadyThere")).toInt();
        module.rejected = entry.value(QStringLiteral("rejected")).toInt();
        module.beforeCutover = entry.value(QStringLiteral("beforeCutover")).toInt();
        module.rowsRejected = entry.value(QStringLiteral("rowsRejected")).toInt();
        TotalsFromJson(entry, module);
    }
    return batch;
}

}  // namespace

// Malformed JSON yields an empty object, so the result is a default RunRecord with no batches
// rather than an error; the return value does not tell the two apart.
RunRecord RunRecordFromJson(const QByteArray& json) {
    const QJsonObject report = QJsonDocument::fromJson(json).object();
    RunRecord record;
    // Times are parsed as ISO 8601; a missing or malformed one gives an invalid QDateTime.
    record.started = QDateTime::fromString(report.value(QStringLiteral("started")).toString(), Qt::ISODate);
    record.ended = QDateTime::fromString(report.value(QStringLiteral("ended")).toString(), Qt::ISODate);
    // Stop is called only for a stopped run, with cause and reason read from their own keys; any
    // other outcome leaves Stop uncalled.
    if (report.value(QStringLiteral("outcome")).toString() == QLatin1String("stopped"))
        record.Stop(StopCauseFromText(report.value(QStringLiteral("stopCause")).toString()),
                    report.value(QStringLiteral("stopReason")).toString());
    record.notTaken = Strings(report.value(QStringLiteral("notTaken")));
    record.companyFile = report.value(QStringLiteral("companyFile")).toString();
    record.pendingFolder = report.value(QStringLiteral("pendingFolder")).toString();
    record.processedFolder = report.value(QStringLiteral("processedFolder")).toString();
    record.problems = Strings(report.value(QStringLiteral("problems")));
    record.findings = Strings(report.value(QStringLiteral("findings")));
    for (const QJsonValue& value : report.value(QStringLiteral("batches")).toArray())
        record.batches.append(BatchFromJson(value.toObject()));
    return record;
}

// Returns the HTML path of the newest run report in folder and, when record is not null, loads
// that report's JSON into it; returns an empty string when no file qualifies. QDir::Time sorts
// newest modification first, so the first file passing every test wins.
QString LatestRunReport(const QString& folder, RunRecord* record) {
    const QFileInfoList reports =
        QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    // Undo and reconciliation reports lie beside the run reports: only a run's own count.
    static const QRegularExpression runReportName(QStringLiteral("^\\d{8}_\\d{4}(_check)?(_\\d+)?$"));
    for (const QFileInfo& json : reports) {
        if (!runReportName.match(json.completeBaseName()).hasMatch()) continue;
        const QString html =
            json.path() + QLatin1Char('/') + json.completeBaseName() + QStringLiteral(".html");
        // A JSON file with no HTML beside it is passed over, as is one that cannot be opened, and
        // the search moves on to the next older file.
        if (!QFile::exists(html)) continue;
        QFile file(json.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Once the file is opened, this report is the answer even if its JSON does not parse; in
        // that case record gets a default RunRecord.
        if (record) *record = RunRecordFromJson(file.readAll());
        return html;
    }
    return {};
}

}  // namespace tarvolaqb

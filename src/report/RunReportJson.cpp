#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "report/RunReport.h"

namespace tarvolaqb {

namespace {

double Cents(double amount) {
    return std::round(amount * 100.0) / 100.0;
}

QJsonObject AmountsJson(const Amounts& amounts) {
    return {{QStringLiteral("debit"), Cents(amounts.debit)},
            {QStringLiteral("credit"), Cents(amounts.credit)}};
}

QJsonObject ModuleJson(const ModuleOutcome& module) {
    return {{QStringLiteral("table"), module.table},
            {QStringLiteral("caption"), module.caption},
            {QStringLiteral("posted"), module.posted},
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
                         {QStringLiteral("balanced"), !module.TotalsDiffer()}}}};
}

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

QJsonObject BatchJson(const BatchOutcome& batch) {
    QJsonArray modules;
    for (const ModuleOutcome& module : batch.modules) modules.append(ModuleJson(module));
    return {{QStringLiteral("batchNumber"), batch.batchNumber},
            {QStringLiteral("fileName"), batch.fileName},
            {QStringLiteral("status"), batch.StatusText()},
            {QStringLiteral("problems"), QJsonArray::fromStringList(batch.problems)},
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

QByteArray RunReportJson(const RunRecord& record) {
    QJsonArray batches;
    for (const BatchOutcome& batch : record.batches) batches.append(BatchJson(batch));
    const QJsonObject report{{QStringLiteral("started"), record.started.toString(Qt::ISODate)},
                             {QStringLiteral("ended"), record.ended.toString(Qt::ISODate)},
                             {QStringLiteral("outcome"), record.OutcomeText()},
                             {QStringLiteral("exitStatus"), record.ExitStatus()},
                             {QStringLiteral("stopReason"), record.stopReason},
                             {QStringLiteral("companyFile"), record.companyFile},
                             {QStringLiteral("cutover"), record.cutover.toString(Qt::ISODate)},
                             {QStringLiteral("pendingFolder"), record.pendingFolder},
                             {QStringLiteral("processedFolder"), record.processedFolder},
                             {QStringLiteral("problems"), QJsonArray::fromStringList(record.problems)},
                             {QStringLiteral("findings"), QJsonArray::fromStringList(record.findings)},
                             {QStringLiteral("batches"), batches}};
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

}  // namespace tarvolaqb

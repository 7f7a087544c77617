#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/ReconcileReport.h"

namespace tarvolaqb {

namespace {

QJsonObject AmountsJson(const Amounts& amounts) {
    return {{QStringLiteral("debit"), FormatMoney(amounts.debit)},
            {QStringLiteral("credit"), FormatMoney(amounts.credit)}};
}

QJsonObject GroupJson(const ReconcileGroup& group) {
    QJsonObject json{{QStringLiteral("module"), group.caption},
                     {QStringLiteral("table"), group.table},
                     {QStringLiteral("month"), group.month},
                     {QStringLiteral("postings"), group.postings},
                     {QStringLiteral("matching"), group.matching},
                     {QStringLiteral("undone"), group.undone},
                     {QStringLiteral("differences"), group.differences},
                     {QStringLiteral("couldNotCheck"), group.couldNotCheck},
                     {QStringLiteral("beforeMemory"), group.beforeMemory},
                     {QStringLiteral("posted"), AmountsJson(group.posted)},
                     {QStringLiteral("companyFile"), AmountsJson(group.now)},
                     {QStringLiteral("gstInCompanyFile"),
                      group.gstKnown ? QJsonValue(FormatMoney(group.gstNow)) : QJsonValue()}};
    if (group.payables) {
        json.insert(QStringLiteral("payablesInCompanyFile"), FormatMoney(group.payablesNow));
    }
    return json;
}

QJsonObject PostingJson(const ReconciledPosting& posting) {
    return {{QStringLiteral("module"), posting.caption},
            {QStringLiteral("table"), posting.table},
            {QStringLiteral("key"), posting.key},
            {QStringLiteral("batch"), posting.batchNumber},
            {QStringLiteral("kind"), posting.txnKind},
            {QStringLiteral("txnId"), posting.txnId},
            {QStringLiteral("date"), posting.txnDate},
            {QStringLiteral("status"), posting.StatusText()},
            {QStringLiteral("remembered"), posting.remembered},
            {QStringLiteral("posted"), AmountsJson(posting.posted)},
            {QStringLiteral("companyFile"),
             posting.held && posting.heldAmounts ? QJsonValue(AmountsJson(posting.now)) : QJsonValue()},
            {QStringLiteral("changes"), QJsonArray::fromStringList(posting.changes)},
            {QStringLiteral("version"),
             QJsonObject{{QStringLiteral("editSequencePosted"), posting.editSequencePosted},
                         {QStringLiteral("editSequenceNow"), posting.editSequenceNow},
                         {QStringLiteral("timeModifiedPosted"), posting.timeModifiedPosted},
                         {QStringLiteral("timeModifiedNow"), posting.timeModifiedNow}}},
            {QStringLiteral("whatToDo"), posting.WhatToDo()}};
}

}  // namespace

QByteArray ReconcileReportJson(const ReconcileRecord& record) {
    QJsonArray groups;
    for (const ReconcileGroup& group : record.Groups()) groups.append(GroupJson(group));
    QJsonArray differences;
    QJsonArray undone;
    for (const ReconciledPosting& posting : record.postings) {
        if (posting.status == ReconcileStatus::Undone)
            undone.append(PostingJson(posting));
        else if (posting.status != ReconcileStatus::Matches)
            differences.append(PostingJson(posting));
    }
    const QJsonObject json{
        {QStringLiteral("started"), record.started.toString(Qt::ISODate)},
        {QStringLiteral("ended"), record.ended.toString(Qt::ISODate)},
        {QStringLiteral("companyFile"), record.companyFile},
        {QStringLiteral("from"), record.from.toString(Qt::ISODate)},
        {QStringLiteral("to"), record.to.toString(Qt::ISODate)},
        {QStringLiteral("stopped"), record.stopped},
        {QStringLiteral("stopReason"), record.stopReason},
        {QStringLiteral("exitStatus"), record.ExitStatus()},
        {QStringLiteral("linesRefused"), record.linesRefused},
        {QStringLiteral("queries"), record.queries},
        {QStringLiteral("postings"), record.postings.size()},
        {QStringLiteral("differences"), record.Differences()},
        {QStringLiteral("beforeMemory"), record.BeforeMemory()},
        {QStringLiteral("beforeMemoryNotFound"), QJsonArray::fromStringList(record.beforeMemoryMissing)},
        {QStringLiteral("beforeMemoryUnchecked"), record.beforeMemoryUnchecked},
        {QStringLiteral("otherCompanyFile"), record.otherCompanyFile},
        {QStringLiteral("companyNotRecorded"), record.companyNotRecorded},
        {QStringLiteral("forced"), record.forced},
        {QStringLiteral("modules"), groups},
        {QStringLiteral("notMatching"), differences},
        {QStringLiteral("undone"), undone}};
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

}  // namespace tarvolaqb

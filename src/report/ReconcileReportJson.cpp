/*
 * Turns a ReconcileRecord into the indented JSON text of its reconcile report. The record's frame
 * object from FrameJson is the starting point. To it are added the period, the counts and flags,
 * one object per group built by GroupJson, and two posting arrays built by PostingJson. Every
 * amount passes through JsonMoney, so it is rounded to the cent. ReconcileRecord::ReportJson only
 * forwards to ReconcileReportJson.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/ReconcileReport.h"
#include "report/ReportPage.h"

namespace tarvolaqb {

namespace {

// Both keys are always written, even when an amount is zero.
QJsonObject AmountsJson(const Amounts& amounts) {
    return {{QStringLiteral("debit"), JsonMoney(amounts.debit)},
            {QStringLiteral("credit"), JsonMoney(amounts.credit)}};
}

QJsonObject GroupJson(const ReconcileGroup& group) {
    // "gstInCompanyFile" is JSON null when gstKnown is false, which keeps an unknown figure apart
    // from a GST of zero.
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
                      group.gstKnown ? QJsonValue(JsonMoney(group.gstNow)) : QJsonValue()}};
    // Unlike the GST key, this key is left out entirely for a group that is not payables, rather
    // than written as null.
    if (group.payables) {
        json.insert(QStringLiteral("payablesInCompanyFile"), JsonMoney(group.payablesNow));
    }
    return json;
}

// "companyFile" is null unless the posting was both held and had held amounts. "version" pairs the
// edit sequence and modification time as posted with their values now.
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
    // Each posting lands in at most one array. Undone goes to "undone", Matches goes to neither,
    // and every other status goes to "notMatching". Matching postings therefore show only in the
    // "postings" count.
    for (const ReconciledPosting& posting : record.postings) {
        if (posting.status == ReconcileStatus::Undone)
            undone.append(PostingJson(posting));
        else if (posting.status != ReconcileStatus::Matches)
            differences.append(PostingJson(posting));
    }
    // These inserts replace any key of the same name the frame object already holds.
    QJsonObject json = record.FrameJson();
    json.insert(QStringLiteral("operation"), record.Noun());
    json.insert(QStringLiteral("from"), record.from.toString(Qt::ISODate));
    json.insert(QStringLiteral("to"), record.to.toString(Qt::ISODate));
    json.insert(QStringLiteral("linesRefused"), record.linesRefused);
    json.insert(QStringLiteral("queries"), record.queries);
    // This count takes in every posting, matching ones included, while the arrays below list only
    // the rest.
    json.insert(QStringLiteral("postings"), record.postings.size());
    json.insert(QStringLiteral("differences"), record.Differences());
    json.insert(QStringLiteral("beforeMemory"), record.BeforeMemory());
    json.insert(QStringLiteral("beforeMemoryNotFound"),
                QJsonArray::fromStringList(record.beforeMemoryMissing));
    json.insert(QStringLiteral("beforeMemoryUnchecked"), record.beforeMemoryUnchecked);
    json.insert(QStringLiteral("otherCompanyFile"), record.otherCompanyFile);
    json.insert(QStringLiteral("companyNotRecorded"), record.companyNotRecorded);
    json.insert(QStringLiteral("forced"), record.forced);
    json.insert(QStringLiteral("modules"), groups);
    json.insert(QStringLiteral("notMatching"), differences);
    json.insert(QStringLiteral("undone"), undone);
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

QByteArray ReconcileRecord::ReportJson() const {
    return ReconcileReportJson(*this);
}

}  // namespace tarvolaqb

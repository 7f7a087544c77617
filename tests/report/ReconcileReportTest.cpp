/*
 * Checks the reconcile report in its two forms, an HTML page for a bookkeeper and a JSON document
 * for tools, built from one ReconcileRecord. The record holds the date range, the company file and
 * a list of ReconciledPosting entries, each with a status that decides where it appears. The tests
 * check that totals are grouped per module and month with payables signed. They check that
 * postings that differ are listed with a WhatToDo sentence, that postings the link undid have
 * their own section, and that postings left aside are only counted. Counts, exit status and text
 * escaping must agree between the page and the JSON.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/ReconcileReport.h"

using namespace tarvolaqb;

namespace {

// Builds a posting whose posted and current amounts are both {amount, amount}. The status under
// test is therefore set directly rather than arising from changed amounts.
ReconciledPosting Posting(const QString& kind, const QString& key, ReconcileStatus status, double amount,
                          double payables) {
    ReconciledPosting posting;
    // Journal entries go to the Sales module and every other kind to Invoices, so a Bill and a
    // VendorCredit fall into the same module.
    posting.table = kind == QLatin1String("JournalEntry") ? QStringLiteral("FINANCIALSALES")
                                                          : QStringLiteral("FINANCIALINVOICES");
    posting.caption =
        kind == QLatin1String("JournalEntry") ? QStringLiteral("Sales") : QStringLiteral("Invoices");
    posting.key = key;
    posting.batchNumber = QStringLiteral("1001");
    posting.txnKind = kind;
    // The transaction id is derived from the key, so each posting's id is distinct and easy to
    // tell apart in the output.
    posting.txnId = key + QStringLiteral("-ID");
    // Every posting falls on the same date, so all of them share the month 2026-11.
    posting.txnDate = QStringLiteral("2026-11-03");
    posting.posted = {amount, amount};
    // Only a Deleted posting is marked as no longer held in the company file. Callers override
    // this where a test needs another case.
    posting.held = status != ReconcileStatus::Deleted;
    posting.heldAmounts = posting.held;
    posting.now = posting.posted;
    // Payables are marked as known so that payablesNow takes part in the module totals.
    posting.payablesKnown = true;
    posting.payablesNow = payables;
    posting.status = status;
    return posting;
}

}  // namespace

// The page a bookkeeper reads: per module and month the totals, payables
// signed (a supplier credit takes off), every posting that does not match
// with what to do, text escaped; the JSON carries the same facts.
TEST(ReconcileReport, ShowsTotalsPerModuleAndMonthAndEveryDifferenceWithWhatToDo) {
    ReconcileRecord record;
    record.from = QDate(2026, 11, 1);
    record.to = QDate(2026, 12, 31);
    // The angle brackets in the file name test that the page escapes them rather than emitting raw
    // markup.
    record.companyFile = QStringLiteral("C:/Books/<Demo>.qbw");
    record.postings = {
        Posting(QStringLiteral("Bill"), QStringLiteral("PI1004"), ReconcileStatus::Matches, 100, 110),
        Posting(QStringLiteral("VendorCredit"), QStringLiteral("PI1005C"), ReconcileStatus::Edited, 20, -22),
        Posting(QStringLiteral("JournalEntry"), QStringLiteral("SI2001"), ReconcileStatus::Deleted, 55.25,
                0)};
    // The change text contains "->", which the page must render as "-&gt;".
    record.postings[1].changes = {QStringLiteral("EditSequence 1 -> 2")};
    const QString html = QString::fromUtf8(ReconcileReportHtml(record));
    EXPECT_FALSE(html.contains(QLatin1String("<script")));
    EXPECT_TRUE(html.contains(QLatin1String("C:/Books/&lt;Demo&gt;.qbw")));
    EXPECT_TRUE(html.contains(QLatin1String("2 postings differ from what the link posted")));
    // The Invoices module for November adds the bill's 110 and the supplier credit's -22, giving
    // 88.00; the credit is not added as a positive amount.
    EXPECT_TRUE(html.contains(QLatin1String("<td class=\"n\">88.00</td>"))) << "payables 110 - 22";
    EXPECT_TRUE(html.contains(QLatin1String("EditSequence 1 -&gt; 2")));
    EXPECT_TRUE(html.contains(QLatin1String("deleted in Reckon")));
    // The expected advice comes from the posting's own WhatToDo, escaped, so the test follows any
    // change of wording there.
    EXPECT_TRUE(html.contains(ReconciledPosting(record.postings[2]).WhatToDo().toHtmlEscaped()));
    // The Matches posting counts toward the totals but must not get a row of its own.
    EXPECT_FALSE(html.contains(QLatin1String(">PI1004<"))) << "matching postings are not listed one by one";

    const QJsonObject json = QJsonDocument::fromJson(ReconcileReportJson(record)).object();
    // Differences give exit status 3 in the JSON, the same code the run record uses for failures.
    EXPECT_EQ(json.value(QStringLiteral("exitStatus")).toInt(), 3);
    EXPECT_EQ(json.value(QStringLiteral("differences")).toInt(), 2);
    const QJsonArray modules = json.value(QStringLiteral("modules")).toArray();
    // One module each for Invoices and Sales. The test expects Invoices first.
    ASSERT_EQ(modules.size(), 2);
    const QJsonObject invoices = modules.at(0).toObject();
    EXPECT_EQ(invoices.value(QStringLiteral("month")).toString(), QStringLiteral("2026-11"));
    EXPECT_EQ(invoices.value(QStringLiteral("payablesInCompanyFile")).toDouble(), 88.0);
    const QJsonArray notMatching = json.value(QStringLiteral("notMatching")).toArray();
    ASSERT_EQ(notMatching.size(), 2);
    EXPECT_EQ(notMatching.at(1).toObject().value(QStringLiteral("status")).toString(),
              QStringLiteral("deleted in Reckon"));
    // A deleted posting has nothing in the company file, so that field is JSON null rather than an
    // empty object.
    EXPECT_TRUE(notMatching.at(1).toObject().value(QStringLiteral("companyFile")).isNull());
}

// One difference reads as one; the link's own undone postings have their own
// section, never among the differences; postings left aside are counted.
TEST(ReconcileReport, UndonePostingsApartAndOneDifferenceInTheSingular) {
    // Two postings: one undone and gone from the company file, and one undone but still present
    // there.
    ReconcileRecord record;
    record.from = QDate(2026, 11, 1);
    record.to = QDate(2026, 12, 31);
    record.postings = {
        Posting(QStringLiteral("Bill"), QStringLiteral("PI1004"), ReconcileStatus::Undone, 100, 0),
        Posting(QStringLiteral("JournalEntry"), QStringLiteral("SI2001"), ReconcileStatus::UndoneStillHeld,
                55, 0)};
    // The helper marked the Undone posting as held, since it is not Deleted. Clearing the flag
    // makes it an undo that took effect.
    record.postings[0].held = false;
    // These counts stand for postings outside the comparison. The report shows them only as
    // numbers.
    record.otherCompanyFile = 3;
    record.companyNotRecorded = 2;
    const QString html = QString::fromUtf8(ReconcileReportHtml(record));
    // The wording is singular, "1 posting differs", because only the still-held undo counts as a
    // difference.
    EXPECT_TRUE(html.contains(QLatin1String("1 posting differs from what the link posted")));
    // Cuts the page from the "do not match" heading up to the next h2, so the checks below look
    // only inside that section.
    const QString differences = html.section(QLatin1String("<h2>Postings that do not match</h2>"), 1)
                                    .section(QLatin1String("<h2>"), 0, 0);
    EXPECT_TRUE(differences.contains(QLatin1String("undone by the link, still in Reckon")));
    EXPECT_FALSE(differences.contains(QLatin1String(">PI1004<")));
    // The completed undo shows up only after its own heading.
    EXPECT_TRUE(
        html.section(QLatin1String("<h2>Undone by the link</h2>"), 1).contains(QLatin1String("PI1004")));
    EXPECT_TRUE(html.contains(QLatin1String("3 posted to another company file")));
    EXPECT_TRUE(html.contains(QLatin1String("2 with the company file not recorded")));

    const QJsonObject json = QJsonDocument::fromJson(ReconcileReportJson(record)).object();
    EXPECT_EQ(json.value(QStringLiteral("exitStatus")).toInt(), 3);
    // In the JSON each undo likewise lands in one list and not the other.
    EXPECT_EQ(json.value(QStringLiteral("notMatching")).toArray().size(), 1);
    EXPECT_EQ(json.value(QStringLiteral("undone")).toArray().size(), 1);
    EXPECT_EQ(json.value(QStringLiteral("otherCompanyFile")).toInt(), 3);
    // The summary line also reports the postings left aside, not only the page.
    EXPECT_TRUE(record.Summary().contains(QLatin1String("3 left aside: posted to another company file")));
}

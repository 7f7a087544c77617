/*
 * ComparePosting sets what the link remembered of a posting (PostedTxn) against what the company
 * file answered for it (AnsweredTxn, or null when not held), giving a ReconcileStatus and the
 * changes in words. A ReconcileRecord gathers those results, groups them by month and decides the
 * exit status from them. ReconcileRangeFromArguments reads the RECONCILE date range and reports a
 * bad one through its problem text.
 */
#include <gtest/gtest.h>

#include "engine/ReconcileCompare.h"
#include "engine/ReconcileRun.h"

using namespace tarvolaqb;

namespace {

// A fully remembered two-line bill, 110 on each side, posted at version 100 on 3 November 2026;
// each case below starts from this and Held and changes one thing.
PostedTxn Bill() {
    PostedTxn posted;
    posted.table = QStringLiteral("FINANCIALINVOICES");
    posted.caption = QStringLiteral("Supplier Invoices");
    posted.key = QStringLiteral("PI1004");
    posted.batchNumber = QStringLiteral("1001");
    posted.txnKind = QStringLiteral("Bill");
    posted.txnId = QStringLiteral("1A-1");
    posted.editSequence = QStringLiteral("100");
    posted.timeModified = QStringLiteral("2026-11-03T10:00:00+10:00");
    posted.txnDate = QStringLiteral("2026-11-03");
    posted.amounts = {110, 110};
    posted.refNumber = QStringLiteral("PI1004");
    posted.memo = QStringLiteral("Invoice PI1004");
    posted.lineCount = 2;
    return posted;
}

// The company file's answer for Bill, alike in every compared field; its id differs only in letter
// case, yet the unchanged case still matches. GST 10 and payables 121 are answered figures the
// posting does not hold.
AnsweredTxn Held() {
    AnsweredTxn held;
    held.txnId = QStringLiteral("1a-1");
    held.editSequence = QStringLiteral("100");
    held.timeModified = QStringLiteral("2026-11-03T10:00:00+10:00");
    held.txnDate = QStringLiteral("2026-11-03");
    held.amountsGiven = true;
    held.debit = held.credit = 110;
    held.linesGiven = true;
    held.gst = 10;
    held.payablesGiven = true;
    held.payables = 121;
    held.refNumber = QStringLiteral("PI1004");
    held.memoGiven = true;
    held.memo = QStringLiteral("Invoice PI1004");
    held.lineCount = 2;
    return held;
}

}  // namespace

// Every way a posting can stand against the company file, and what is said
// to have changed.
TEST(ComparePosting, TellsWhatBecameOfThePosting) {
    // checked says the query could be run; held says whether an answer or a null pointer is
    // passed.
    struct Case {
        const char* what;
        std::function<void(PostedTxn&, AnsweredTxn&)> change;
        bool checked;
        bool held;
        ReconcileStatus status;
        QStringList changes;
    };
    const auto none = [](PostedTxn&, AnsweredTxn&) {};
    // A refused query is CouldNotCheck, never Deleted; an undone posting that is gone is Undone,
    // one still there is UndoneStillHeld; a debit of 110.0000001 still matches 110, so tiny noise
    // in amounts is ignored.
    const Case cases[] = {
        {"unchanged", none, true, true, ReconcileStatus::Matches, {}},
        {"a cent of binary noise",
         [](PostedTxn& p, AnsweredTxn&) { p.amounts.debit = 110.0000001; },
         true,
         true,
         ReconcileStatus::Matches,
         {}},
        {"gone", none, true, false, ReconcileStatus::Deleted, {}},
        {"query refused: never missing", none, false, false, ReconcileStatus::CouldNotCheck, {}},
        {"undone by the link and gone",
         [](PostedTxn& p, AnsweredTxn&) { p.undone = true; },
         true,
         false,
         ReconcileStatus::Undone,
         {}},
        {"undone by the link, still there: a difference",
         [](PostedTxn& p, AnsweredTxn&) { p.undone = true; },
         true,
         true,
         ReconcileStatus::UndoneStillHeld,
         {}},
        {"edited in a field the link does not compare: the version tells",
         [](PostedTxn&, AnsweredTxn& h) {
             // Only the version moved: the change is reported with the answered time and the kinds
             // of field the link does not compare.
             h.editSequence = QStringLiteral("105");
             h.timeModified = QStringLiteral("2026-11-20T09:00:00+10:00");
         },
         true,
         true,
         ReconcileStatus::Edited,
         {"changed in Reckon at 2026-11-20T09:00:00+10:00 in a field the link does not compare (a payment "
          "applied, a vendor, an account, a class)"}},
        {"memo edited",
         [](PostedTxn&, AnsweredTxn& h) {
             // A new edit sequence with a compared field changed names that field, old then new.
             h.editSequence = QStringLiteral("101");
             h.memo = QStringLiteral("Invoice PI1004 (edited)");
         },
         true,
         true,
         ReconcileStatus::Edited,
         {"memo \"Invoice PI1004\" -> \"Invoice PI1004 (edited)\""}},
        {"reference and lines",
         [](PostedTxn&, AnsweredTxn& h) {
             // Two compared fields changed give one entry each, reference before lines.
             h.editSequence = QStringLiteral("101");
             h.refNumber = QStringLiteral("PI1004A");
             h.lineCount = 3;
         },
         true,
         true,
         ReconcileStatus::Edited,
         {"reference number PI1004 -> PI1004A", "lines 2 -> 3"}},
        {"edited: date moved",
         [](PostedTxn&, AnsweredTxn& h) {
             // A moved date stays Edited, not AmountDiffers.
             h.editSequence = QStringLiteral("101");
             h.txnDate = QStringLiteral("2026-12-01");
         },
         true,
         true,
         ReconcileStatus::Edited,
         {"date 2026-11-03 -> 2026-12-01"}},
        {"amount changed",
         [](PostedTxn&, AnsweredTxn& h) {
             // Changed totals give AmountDiffers rather than Edited and are shown with two
             // decimals: 110.00 -> 99.00.
             h.editSequence = QStringLiteral("101");
             h.debit = h.credit = 99;
         },
         true,
         true,
         ReconcileStatus::AmountDiffers,
         {"debit total 110.00 -> 99.00", "credit total 110.00 -> 99.00"}},
        {"fields not remembered: only that it changed",
         [](PostedTxn& p, AnsweredTxn& h) {
             // With the posting's reference, memo and line count empty, the memo change cannot be
             // named; the message uses the answered time, here still 10:00.
             p.refNumber.clear();
             p.memo.clear();
             p.lineCount = 0;
             h.editSequence = QStringLiteral("101");
             h.memo = QStringLiteral("anything");
         },
         true,
         true,
         ReconcileStatus::Edited,
         {"changed in Reckon at 2026-11-03T10:00:00+10:00; posted before the link remembered its fields, so "
          "what "
          "changed is not known"}},
        {"no version remembered: amounts still compared",
         [](PostedTxn& p, AnsweredTxn& h) {
             // Without a remembered version an answered edit sequence of 7 is ignored, and the
             // equal amounts match.
             p.editSequence.clear();
             p.timeModified.clear();
             h.editSequence = QStringLiteral("7");
         },
         true,
         true,
         ReconcileStatus::Matches,
         {}},
        {"totals not answered: version alone",
         [](PostedTxn&, AnsweredTxn& h) {
             // When totals are not answered, the zero debit and credit are not compared, and the
             // equal version matches.
             h.amountsGiven = false;
             h.debit = h.credit = 0;
         },
         true,
         true,
         ReconcileStatus::Matches,
         {}},
        {"posted before amounts were remembered: presence and version only",
         [](PostedTxn& p, AnsweredTxn& h) {
             // A posting not remembered has no amounts or version to compare, so answered totals
             // of 5 still match.
             p.remembered = false;
             p.editSequence.clear();
             p.timeModified.clear();
             p.amounts = {};
             h.debit = h.credit = 5;
         },
         true,
         true,
         ReconcileStatus::Matches,
         {}},
    };
    for (const Case& c : cases) {
        PostedTxn posted = Bill();
        AnsweredTxn held = Held();
        c.change(posted, held);
        const ReconciledPosting result = ComparePosting(posted, c.checked, c.held ? &held : nullptr);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.changes, c.changes) << c.what;
        // Matches, Undone and CouldNotCheck are not differences; the other four statuses are.
        EXPECT_EQ(result.IsDifference(), c.status == ReconcileStatus::Deleted ||
                                             c.status == ReconcileStatus::Edited ||
                                             c.status == ReconcileStatus::AmountDiffers ||
                                             c.status == ReconcileStatus::UndoneStillHeld)
            << c.what;
    }
}

// Per module and month: what was posted (undone postings left out), what the
// company file holds, payables signed as an accountant reads them.
TEST(ReconcileRecord, GroupsSignPayablesAndDecideTheExitStatus) {
    // A bill, a supplier credit and an undone bill, all dated November 2026, make one group.
    ReconcileRecord record;
    AnsweredTxn held = Held();
    record.postings.append(ComparePosting(Bill(), true, &held));
    PostedTxn credit = Bill();
    credit.txnKind = QStringLiteral("VendorCredit");
    credit.key = QStringLiteral("PI1005C");
    credit.txnId = QStringLiteral("1A-2");
    credit.amounts = {22, 22};
    AnsweredTxn heldCredit = Held();
    heldCredit.txnId = credit.txnId;
    heldCredit.debit = heldCredit.credit = 22;
    heldCredit.gst = -2;
    heldCredit.payables = -24.2;
    record.postings.append(ComparePosting(credit, true, &heldCredit));
    PostedTxn undone = Bill();
    undone.txnId = QStringLiteral("1A-3");
    undone.undone = true;
    record.postings.append(ComparePosting(undone, true, nullptr));
    // Two matches and an undone posting that is gone give 0.
    EXPECT_EQ(record.ExitStatus(), 0);

    // Payables 121 + (-24.2) = 96.8 and GST 10 + (-2) = 8; the posted debit 110 + 22 = 132 leaves
    // out the undone bill, which would make it 242.
    const QList<ReconcileGroup> groups = record.Groups();
    ASSERT_EQ(groups.size(), 1);
    const ReconcileGroup& group = groups.first();
    EXPECT_EQ(group.month, QStringLiteral("2026-11"));
    EXPECT_EQ(group.postings, 3);
    EXPECT_EQ(group.matching, 2);
    EXPECT_EQ(group.undone, 1);
    EXPECT_DOUBLE_EQ(group.payablesNow, 96.8) << "a supplier credit reduces the payables";
    EXPECT_DOUBLE_EQ(group.gstNow, 8);
    EXPECT_DOUBLE_EQ(group.posted.debit, 132);

    // A posting that could not be checked is not a match and raises the status to 1.
    record.postings.append(ComparePosting(Bill(), false, nullptr));
    EXPECT_EQ(record.ExitStatus(), 1) << "a posting that could not be checked is not a match";
    PostedTxn journal = Bill();
    journal.txnKind = QStringLiteral("JournalEntry");
    journal.table = QStringLiteral("FINANCIALSALES");
    journal.caption = QStringLiteral("Sales");
    journal.key = QStringLiteral("SI2001");
    // Checked with no answer means deleted in Reckon, a difference, so the status becomes 3 though
    // an unchecked posting is also present; the log line names the journal's caption and key.
    record.postings.append(ComparePosting(journal, true, nullptr));
    EXPECT_EQ(record.ExitStatus(), 3);
    EXPECT_TRUE(record.LogLines().contains(
        QStringLiteral("Difference: Sales SI2001 (batch 1001): deleted in Reckon")));
    // A stopped run gives 1 even with differences found.
    record.stopped = true;
    EXPECT_EQ(record.ExitStatus(), 1);
}

// Today is 14 January 2026, so with no dates the range runs from the first of last month, 1
// December 2025, to the end of this month, 31 January 2026; one date sets only the start. Short
// dates are read day first as the Australian locale writes them, 1/11/25 as 1 November 2025, and
// FORCE may stand alone or after the dates, in any case.
TEST(ReconcileRange, ReadsShortOrIsoDatesAndDefaultsToThisAndLastMonth) {
    const QDate today(2026, 1, 14);
    const QLocale australia(QLocale::English, QLocale::Australia);
    struct Case {
        QStringList arguments;
        QDate from;
        QDate to;
        bool force = false;
    };
    const Case cases[] = {
        {{}, QDate(2025, 12, 1), QDate(2026, 1, 31)},
        {{QStringLiteral("FORCE")}, QDate(2025, 12, 1), QDate(2026, 1, 31), true},
        {{QStringLiteral("2025-11-01"), QStringLiteral("2025-11-30"), QStringLiteral("force")},
         QDate(2025, 11, 1),
         QDate(2025, 11, 30),
         true},
        {{QStringLiteral("2025-11-01")}, QDate(2025, 11, 1), QDate(2026, 1, 31)},
        {{QStringLiteral("1/11/25")}, QDate(2025, 11, 1), QDate(2026, 1, 31)},
        {{QStringLiteral("1/11/2025"), QStringLiteral("30/11/2025")},
         QDate(2025, 11, 1),
         QDate(2025, 11, 30)},
        {{QStringLiteral("2025-11-01"), QStringLiteral("2025-11-01")},
         QDate(2025, 11, 1),
         QDate(2025, 11, 1)},
    };
    for (const Case& c : cases) {
        QString problem;
        const auto range = ReconcileRangeFromArguments(c.arguments, today, australia, problem);
        ASSERT_TRUE(range) << c.arguments.join(' ').toStdString() << problem.toStdString();
        EXPECT_EQ(range->from, c.from) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(range->to, c.to) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(range->force, c.force) << c.arguments.join(' ').toStdString();
    }
    // 31/02/2025 is no date and an end before the start is refused; each fails with a problem
    // text.
    for (const QStringList& bad : {QStringList{QStringLiteral("31/02/2025")},
                                   QStringList{QStringLiteral("2025-12-01"), QStringLiteral("2025-11-01")}}) {
        QString problem;
        EXPECT_FALSE(ReconcileRangeFromArguments(bad, today, australia, problem))
            << bad.join(' ').toStdString();
        EXPECT_FALSE(problem.isEmpty());
    }
}

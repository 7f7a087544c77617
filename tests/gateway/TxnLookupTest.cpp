/*
 * Checks that LookUpTxns reads back posted bills, supplier credits and journal entries by TxnID
 * over the gateway's request channel, answering each held id with its edit sequence, date, line
 * totals, GST and payables, and marking every asked id as checked even when the file does not hold
 * it. The first two tests post real transactions into the sandbox and then look them up, the
 * second counting one query per slice of kTxnIdsPerQuery ids. The last test has no sandbox: a
 * scripted processor answers in a fixed order to drive the IncludeLineItems fallback, refused
 * slices and a request that gets no reply.
 */
#include "SandboxGateway.h"
#include "ScriptedProcessor.h"
#include "gateway/ExistingIds.h"
#include "gateway/TxnLookup.h"

using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

namespace {

// Two debit lines of 50.00 and 5.25 against one credit line of 55.25, so a lookup should total
// 55.25 on each side over three lines.
const char* const kJournal =
    "<JournalEntryAdd><TxnDate>2021-03-09</TxnDate>"
    "<JournalDebitLine><AccountRef><FullName>Inventory</FullName></AccountRef><Amount>50.00</Amount>"
    "</JournalDebitLine><JournalDebitLine><AccountRef><FullName>Inventory</FullName></AccountRef>"
    "<Amount>5.25</Amount></JournalDebitLine>"
    "<JournalCreditLine><AccountRef><FullName>Purchases</FullName></AccountRef><Amount>55.25</Amount>"
    "</JournalCreditLine></JournalEntryAdd>";

}  // namespace

// Adds helpers that post one bill, supplier credit or journal into the sandbox and return the
// TxnID it was given.
class TxnLookupTest : public SandboxGateway {
protected:
    void SetUp() override {
        SandboxGateway::SetUp();
        // PostBill puts its line on cost centre 6000, so that code needs an account mapping first.
        mappings.MapAccount(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("Expense"));
    }
    // The flag picks StartVendorCredit, with its own date and references, or StartBill; either way
    // one GST line on cost centre 6000 follows, and SendBillOrCredit is told the same flag.
    QString PostBill(bool credit, double amount) {
        BillPosting& bills = gateway->Bills();
        if (credit)
            bills.StartVendorCredit(QStringLiteral("TarvolaAP"), QStringLiteral("2021-03-08"),
                                    QStringLiteral("CN-1"), QStringLiteral("PI1005C"));
        else
            bills.StartBill(QStringLiteral("TarvolaAP"), QStringLiteral("2021-03-07"),
                            QStringLiteral("INV-1"), QStringLiteral("Net 30"), QStringLiteral("PI1004"),
                            QStringLiteral("False"));
        bills.AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("x"),
                          QStringLiteral("GST"), amount);
        return bills.SendBillOrCredit(credit).value;
    }
    // Goes around the gateway's posting classes and sends a whole JournalEntryAdd request to the
    // sandbox under the channel's session ticket, so the journal exists in the file without the
    // link having built it.
    QString PostJournal() {
        const QString request =
            QStringLiteral(
                "<?xml version=\"1.0\"?><?qbxml version=\"6.1\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
                "<JournalEntryAddRq requestID=\"1\">%1</JournalEntryAddRq></QBXMLMsgsRq></QBXML>")
                .arg(QLatin1String(kJournal));
        pugi::xml_document answer;
        // The reply is turned into UTF-8 bytes because load_buffer takes a byte pointer and an
        // explicit length.
        const QByteArray text = sandbox.ProcessRequest(gateway->Channel().SessionTicket(), request).toUtf8();
        answer.load_buffer(text.constData(), text.size());
        return At(answer.document_element(),
                  {"QBXMLMsgsRs", "JournalEntryAddRs", "JournalEntryRet", "TxnID"});
    }
};

// Held transactions come back with their version, date, totals and GST;
// one the file does not hold is simply absent, and still counts as checked.
TEST_F(TxnLookupTest, AnswersVersionsTotalsAndLinesOfTheHeldIdsOnly) {
    // The credit is posted with a negative amount; the lookup later answers it as a positive 22.
    const QString bill = PostBill(false, 110);
    const QString credit = PostBill(true, -22);
    const QString journal = PostJournal();
    ASSERT_FALSE(bill.isEmpty());
    ASSERT_FALSE(credit.isEmpty());
    ASSERT_FALSE(journal.isEmpty());
    // Read straight from the stored bill, this is what the lookup's edit sequence must match.
    const QString stored = At(StoredTxn(QStringLiteral("Bill"), bill), {"EditSequence"});

    // "DEAD-1" is held nowhere; with the bill it still fits in one query, as the query count of 1
    // shows.
    const TxnLookup bills =
        LookUpTxns(gateway->Channel(), QStringLiteral("Bill"), {bill, QStringLiteral("DEAD-1")});
    EXPECT_FALSE(bills.linesRefused);
    EXPECT_EQ(bills.queries, 1);
    // Given in lower case, the id still finds the bill, so ids are matched without regard to
    // letter case.
    const AnsweredTxn* heldBill = bills.Find(bill.toLower());
    ASSERT_NE(heldBill, nullptr);
    EXPECT_EQ(heldBill->editSequence, stored);
    EXPECT_FALSE(heldBill->timeModified.isEmpty());
    EXPECT_EQ(heldBill->txnDate, QStringLiteral("2021-03-07"));
    EXPECT_TRUE(heldBill->linesGiven);
    EXPECT_EQ(heldBill->lineCount, 1);
    EXPECT_GT(heldBill->gst, 0);
    EXPECT_DOUBLE_EQ(heldBill->debit, 110) << "the line amounts as the link sent them";
    EXPECT_DOUBLE_EQ(heldBill->credit, 110);
    EXPECT_TRUE(heldBill->payablesGiven);
    // Payables are 110 plus GST, so they can only be at least the line amount.
    EXPECT_GE(heldBill->payables, 110) << "what is owed, GST included";
    EXPECT_EQ(bills.Find(QStringLiteral("DEAD-1")), nullptr);
    // Asked and not held counts as checked, that is, known to be missing, unlike an id whose query
    // was refused.
    EXPECT_TRUE(bills.Checked(QStringLiteral("DEAD-1")));

    const TxnLookup credits = LookUpTxns(gateway->Channel(), QStringLiteral("VendorCredit"), {credit});
    ASSERT_NE(credits.Find(credit), nullptr);
    EXPECT_DOUBLE_EQ(credits.Find(credit)->debit, 22) << "a credit's lines are sent as positive amounts";
    EXPECT_LT(credits.Find(credit)->payables, 0) << "a supplier credit takes off what is owed";

    const TxnLookup journals = LookUpTxns(gateway->Channel(), QStringLiteral("JournalEntry"), {journal});
    const AnsweredTxn* heldJournal = journals.Find(journal);
    ASSERT_NE(heldJournal, nullptr);
    // Both sides sum their lines, 50 + 5.25 = 55.25 on the debit side, and lineCount counts debit
    // and credit lines together.
    EXPECT_DOUBLE_EQ(heldJournal->debit, 55.25);
    EXPECT_DOUBLE_EQ(heldJournal->credit, 55.25);
    EXPECT_EQ(heldJournal->lineCount, 3);
}

// The reads grow with the ids asked, never with the company file: one query
// per slice of ids, none for an empty list.
TEST_F(TxnLookupTest, AsksInSlicesOfIds) {
    const QString bill = PostBill(false, 10);
    QStringList ids;
    // 2k + 1 unknown ids plus the bill make 2k + 2 ids, which split into slices of k, k and 2, so
    // three queries.
    for (int i = 0; i < 2 * kTxnIdsPerQuery + 1; ++i) ids << QStringLiteral("DEAD-%1").arg(i);
    ids << bill;
    // Cleared so that only the lookup's requests are counted, not those of PostBill.
    processor.calls.clear();
    const TxnLookup lookup = LookUpTxns(gateway->Channel(), QStringLiteral("Bill"), ids);
    EXPECT_EQ(lookup.queries, 3);
    EXPECT_EQ(processor.calls.size(), 3);
    EXPECT_EQ(lookup.held.size(), 1);
    EXPECT_NE(lookup.Find(bill), nullptr);
    EXPECT_EQ(LookUpTxns(gateway->Channel(), QStringLiteral("Bill"), {}).queries, 0);
}

// An edition that refuses IncludeLineItems is asked again without it, and
// from then on only without; a query refused even so leaves its ids unchecked,
// never missing. A request that cannot reach the package stops the check.
TEST(TxnLookupFallback, RefusedLinesFallBackToVersionsAndRefusedQueriesLeaveIdsUnchecked) {
    // No sandbox here: ScriptedProcessor hands back its answers in order and keeps every request
    // text for inspection.
    RecordingUserInterface ui;
    ScriptedProcessor processor;
    RequestChannel channel(ui, {});
    channel.SetRequestProcessor(&processor);
    const QString refused =
        QStringLiteral("statusCode=\"3000\" statusSeverity=\"Error\" statusMessage=\"No IncludeLineItems\"");
    const QString ok = QStringLiteral("statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"");
    const QString ret = QStringLiteral(
        "<BillRet><TxnID>1-1</TxnID><TimeModified>t</TimeModified><EditSequence>9</EditSequence>"
        "<TxnDate>2021-03-07</TxnDate><AmountDue>110.00</AmountDue></BillRet>");
    QStringList ids;
    // Ids 1-1 to 1-k fill exactly one slice, so 2-1 falls into a second query.
    for (int i = 0; i < kTxnIdsPerQuery; ++i) ids << QStringLiteral("1-%1").arg(i + 1);
    ids << QStringLiteral("2-1");
    // Consumed in order: the first slice refuses lines, the same slice is asked again without them
    // and holds only 1-1, and the second slice is refused outright.
    processor.answers = {Response(QStringLiteral("BillQueryRs"), refused),
                         Response(QStringLiteral("BillQueryRs"), ok, ret),
                         Response(QStringLiteral("BillQueryRs"), refused)};
    const TxnLookup lookup = LookUpTxns(channel, QStringLiteral("Bill"), ids);
    ASSERT_EQ(processor.requests.size(), 3);
    EXPECT_TRUE(processor.requests[0].contains(QLatin1String("<IncludeLineItems>true</IncludeLineItems>")));
    EXPECT_FALSE(processor.requests[1].contains(QLatin1String("IncludeLineItems")));
    EXPECT_FALSE(processor.requests[2].contains(QLatin1String("IncludeLineItems"))) << "not asked again";
    EXPECT_TRUE(lookup.linesRefused);
    const AnsweredTxn* held = lookup.Find(QStringLiteral("1-1"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->editSequence, QStringLiteral("9"));
    EXPECT_FALSE(held->amountsGiven) << "without the lines, the totals as sent are not known";
    EXPECT_FALSE(held->linesGiven);
    // Payables still come from the AmountDue of 110.00 in the scripted BillRet even though no
    // lines came back.
    EXPECT_DOUBLE_EQ(held->payables, 110);
    EXPECT_TRUE(lookup.Checked(QStringLiteral("1-2"))) << "asked and not held: missing";
    EXPECT_FALSE(lookup.Checked(QStringLiteral("2-1"))) << "its query was refused: unknown";

    // An empty answer stands for a request that never reached the package; it must throw rather
    // than quietly leave the id unchecked.
    processor.answers = {QString()};
    EXPECT_THROW(LookUpTxns(channel, QStringLiteral("Bill"), {QStringLiteral("1-1")}), LinkError);
}

// Error recovery through the gateway against the sandbox company: the
// message set id on an add, the status check, and the search by content.
#include <QSet>

#include "SandboxGateway.h"
#include "ScriptedProcessor.h"

using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

// Fixture on the sandbox company. Each builder writes a posting into the gateway's request
// document the way the posting flows do, then returns the value so ContentOf can derive what
// recovery searches for. Nothing is sent until a test calls the matching Send method.
class ErrorRecoveryTest : public SandboxGateway {
protected:
    ErrorRecovery& Recovery() { return gateway->Recovery(); }

    // The posting, written into the request document as the posting flows do.
    PostingValue BuildJournal(const QString& date, const QString& creditAmount) {
        // One debit of 10.5 to 1300 Inventory and one credit of creditAmount to 5000 Cost of
        // Sales. With "10.5" the journal balances and can be sent. With "10.51" it differs by a
        // cent and is only used as search content.
        JournalPosting& journals = gateway->Journals();
        PostingValue journal = JournalValue(date, QStringLiteral("Tarvola"));
        journal.lines = {journals.JournalLine(true, QStringLiteral("1300"), QStringLiteral("Inventory"),
                                              QStringLiteral("FINANCIALINVENTORY"), 10.5,
                                              QStringLiteral("Source: W1"), StagedRow{}),
                         journals.JournalLine(false, QStringLiteral("5000"), QStringLiteral("Cost of Sales"),
                                              QStringLiteral("FINANCIALINVENTORY"), creditAmount.toDouble(),
                                              QStringLiteral("Source: W1"), StagedRow{})};
        // WriteJournal fills the channel's request document. StampMessageSet and the Send call
        // then work on that same document, so a build must come before both.
        journals.WriteJournal(journal);
        return journal;
    }
    PostingValue BuildBill(const QString& memo, const QString& vendor = QStringLiteral("TarvolaAP")) {
        // The date, reference, terms and the single 40 line are fixed. Two bills built here differ
        // only in memo and vendor, which is what the search tests rely on.
        BillPosting& bills = gateway->Bills();
        PostingValue bill = BillValue(vendor, QStringLiteral("2026-12-03"), QStringLiteral("S-B1"),
                                      QStringLiteral("Net 30"), memo, QStringLiteral("False"));
        bill.lines = {bills.BillLine(false, QStringLiteral("6000"), QStringLiteral("Purchases"),
                                     QStringLiteral("line"), QStringLiteral("GST"), 40)};
        bills.WriteBillOrCredit(bill);
        return bill;
    }
};

TEST_F(ErrorRecoveryTest, MessageSetIdsAreShortAndNeverRepeat) {
    // 2000 fresh ids, each at most 23 characters. The set keeps only distinct ids, so a size of
    // 2000 means none repeated.
    QSet<QString> ids;
    for (int i = 0; i < 2000; ++i) {
        const QString id = NewMessageSetId();
        ASSERT_LE(id.size(), 23) << id.toStdString();
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2000);
}

TEST_F(ErrorRecoveryTest, TheStoredAnswerGivesTheTxnIdOfTheLastSetOnly) {
    BuildJournal(QStringLiteral("2026-12-04"), QStringLiteral("10.5"));
    // The stamp is written into the request document before sending. The check on the next line
    // reads it back as the newMessageSetID attribute.
    Recovery().StampMessageSet(QStringLiteral("FIRST"));
    EXPECT_TRUE(gateway->Channel().XMLDoc().Text().contains(QStringLiteral("newMessageSetID=\"FIRST\"")));
    const PostResult first = gateway->Journals().SendJournal();
    ASSERT_TRUE(first.ok) << first.message.toStdString();

    // Right after the send, the stored answer for FIRST is held and marks an add, and its txnId is
    // the TxnID the send returned.
    const MessageSetOutcome stored =
        Recovery().CheckMessageSet(QStringLiteral("FIRST"), QStringLiteral("JournalEntry"));
    EXPECT_TRUE(stored.held);
    EXPECT_TRUE(stored.added);
    EXPECT_EQ(stored.txnId, first.value);

    BuildBill(QStringLiteral("B1"));
    Recovery().StampMessageSet(QStringLiteral("SECOND"));
    ASSERT_TRUE(gateway->Bills().SendBillOrCredit(false).ok);
    // After SECOND is sent, FIRST is no longer held. Only the answer of the last stamped set is
    // kept.
    EXPECT_FALSE(Recovery().CheckMessageSet(QStringLiteral("FIRST"), QStringLiteral("JournalEntry")).held);
    EXPECT_TRUE(Recovery().CheckMessageSet(QStringLiteral("SECOND"), QStringLiteral("Bill")).added);
}

TEST_F(ErrorRecoveryTest, ATransactionIsFoundByItsContentAndOnlyByIt) {
    const PostingContent journal =
        ContentOf(BuildJournal(QStringLiteral("2026-12-04"), QStringLiteral("10.5")));
    const PostResult posted = gateway->Journals().SendJournal();
    ASSERT_TRUE(posted.ok) << posted.message.toStdString();
    const PostingContent bill = ContentOf(BuildBill(QStringLiteral("B1")));
    const PostResult billed = gateway->Bills().SendBillOrCredit(false);
    ASSERT_TRUE(billed.ok) << billed.message.toStdString();

    // ContentOf takes the object name from the kind of posting: a journal gives JournalEntry, and
    // a bill gives its vendor as entityName.
    EXPECT_EQ(journal.objectName, QStringLiteral("JournalEntry"));
    EXPECT_EQ(Recovery().FindByContent(journal), posted.value);
    EXPECT_EQ(bill.entityName, QStringLiteral("TarvolaAP"));
    EXPECT_EQ(Recovery().FindByContent(bill), billed.value);

    // A cent, a day or another invoice makes another transaction.
    EXPECT_TRUE(
        Recovery()
            .FindByContent(ContentOf(BuildJournal(QStringLiteral("2026-12-04"), QStringLiteral("10.51"))))
            .isEmpty());
    // Same amounts, one day later: the content differs, so the search finds nothing.
    EXPECT_TRUE(
        Recovery()
            .FindByContent(ContentOf(BuildJournal(QStringLiteral("2026-12-05"), QStringLiteral("10.5"))))
            .isEmpty());
    // Same vendor, date and line as the posted bill, but memo B2 instead of B1, and no match.
    EXPECT_TRUE(Recovery().FindByContent(ContentOf(BuildBill(QStringLiteral("B2")))).isEmpty());
}

TEST_F(ErrorRecoveryTest, APackageThatDoesNotAnswerIsAnError) {
    // With no processor, both searches throw LinkError instead of returning empty. An empty result
    // would be read as "not there".
    gateway->SetRequestProcessor(nullptr);
    EXPECT_THROW(Recovery().CheckMessageSet(QStringLiteral("ANY"), QStringLiteral("JournalEntry")),
                 LinkError);
    EXPECT_THROW(Recovery().FindByContent({QStringLiteral("Bill"), QStringLiteral("2026-12-03"),
                                           QStringLiteral("TarvolaAP"), QStringLiteral("digest")}),
                 LinkError);
}

// The package takes a vendor's name in any letter case and keeps its own
// spelling: the bill is found whatever case the batch used.
TEST_F(ErrorRecoveryTest, ABillIsFoundWhateverLetterCaseAndBlanksTheVendorWasSentIn) {
    // The bill is sent with the vendor in upper case. The search made from that same posting still
    // finds the stored bill.
    const PostingContent bill = ContentOf(BuildBill(QStringLiteral("B1"), QStringLiteral("TARVOLAAP")));
    const PostResult billed = gateway->Bills().SendBillOrCredit(false);
    ASSERT_TRUE(billed.ok) << billed.message.toStdString();
    EXPECT_EQ(Recovery().FindByContent(bill), billed.value);
    // Lower case with blanks on both sides, built but never sent, still finds the TxnID of the
    // bill sent above.
    EXPECT_EQ(
        Recovery().FindByContent(ContentOf(BuildBill(QStringLiteral("B1"), QStringLiteral(" tarvolaap ")))),
        billed.value);
}

// A search the package refuses (an error status, or a document it cannot
// parse, as an edition without IncludeLineItems answers) is not "not there".
TEST(ErrorRecoveryRefusals, ASearchThePackageRefusesIsUnknownNotNothing) {
    // Built by hand rather than on the sandbox, so every answer comes from the processor's
    // scripted list.
    RecordingUserInterface ui;
    RequestChannel channel(ui, GatewayMode{});
    ErrorRecovery recovery(channel);
    ScriptedProcessor processor;
    channel.SetRequestProcessor(&processor);
    const PostingContent journal{QStringLiteral("JournalEntry"), QStringLiteral("2026-12-04"), QString(),
                                 QStringLiteral("digest")};
    // Status 1 with Info severity, "No match", is an ordinary empty result: FindByContent returns
    // an empty id without throwing.
    processor.answers = {Response(QStringLiteral("JournalEntryQueryRs"),
                                  QStringLiteral("statusCode=\"1\" statusSeverity=\"Info\" "
                                                 "statusMessage=\"No match\""))};
    EXPECT_TRUE(recovery.FindByContent(journal).isEmpty());
    // Status 3000 with Error severity must raise a LinkError whose text names both
    // IncludeLineItems and the status code.
    processor.answers = {Response(QStringLiteral("JournalEntryQueryRs"),
                                  QStringLiteral("statusCode=\"3000\" statusSeverity=\"Error\" "
                                                 "statusMessage=\"The given object is not supported\""))};
    try {
        recovery.FindByContent(journal);
        ADD_FAILURE() << "a refused search was taken for nothing there";
    } catch (const LinkError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("IncludeLineItems")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("status 3000"))) << error.message().toStdString();
    }
    // An empty scripted answer makes the search throw LinkError rather than report nothing found.
    processor.answers = {QString()};  // ProcessRequest fails, as for a document the package cannot parse
    EXPECT_THROW(recovery.FindByContent(journal), LinkError);
}

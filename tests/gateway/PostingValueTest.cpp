// A posting as a value: the request the gateway writes from it, and what
// error recovery and the tally read of it instead of reading the request.
#include "SandboxGateway.h"
#include "core/RunHelpers.h"
#include "gateway/Amounts.h"
#include "gateway/ErrorRecovery.h"

using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

// The mappings are filled after the base SetUp has built the gateway with a reference to them, so
// lookups made during a test see these entries.
class PostingValueTest : public SandboxGateway {
protected:
    void SetUp() override {
        SandboxGateway::SetUp();
        mappings.MapAccount(QStringLiteral("1200"), QStringLiteral("Trade Debtors"),
                            QStringLiteral("AccountsReceivable"));
        // Only 4010 gets a class ("Branch"). The other cost centres map to an empty class.
        mappings.MapAccount(QStringLiteral("4010"), QStringLiteral("Sales:Retail"), QStringLiteral("Income"),
                            QStringLiteral("Branch"));
        mappings.MapAccount(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("Expense"));
        // Tax code "G" is mapped to the sales tax item "GST".
        mappings.taxItems.insert(QStringLiteral("G"), QStringLiteral("GST"));
    }

    // Looks under QBXMLMsgsRq in the channel's current request document for the add element that
    // the last Write call left there.
    pugi::xml_node Written(const char* request, const char* add) {
        return gateway->Channel().XMLDoc().Find({"QBXMLMsgsRq", request, add});
    }
};

// Each amount must format the same way through cents as through FormatAmount. For example 0.1 +
// 0.2 is a little over 0.3 as a double and still comes out as "0.30", and -0.0 comes out as "0.00"
// with no sign.
TEST(PostingAmounts, CentsAreWrittenAsThePackageTakesAmounts) {
    const QList<std::pair<double, QString>> cases = {
        {RoundAmount(1234.567, 2), QStringLiteral("1234.57")},
        {-10, QStringLiteral("-10.00")},
        {-0.0, QStringLiteral("0.00")},
        {0.05, QStringLiteral("0.05")},
        {-0.05, QStringLiteral("-0.05")},
        {0.1 + 0.2, QStringLiteral("0.30")},
    };
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(FormatCents(ToCents(amount)), text) << amount;
        EXPECT_EQ(FormatCents(ToCents(amount)), FormatAmount(amount)) << amount;
    }
}

// A taxed sale: the receivable's gross amount, the income's net amount with
// its tax beside. Its totals count the tax once per side, and its digest is
// the one the package's copy of the written add gives, memo blanks aside.
TEST_F(PostingValueTest, AJournalsTotalsAndDigestAreThoseOfTheAddWrittenFromIt) {
    const QString table = QStringLiteral("FINANCIALSALESINVOICES");
    const StagedRow debit{{"FINANCIALINCOME", 100.0}, {"FINANCIALTAX", 15.0}, {"TAXCODE", "G"}};
    // The credit row carries the same tax with the opposite sign, -15.
    const StagedRow credit{{"FINANCIALINCOME", 100.0}, {"FINANCIALTAX", -15.0}, {"TAXCODE", "G"}};
    PostingValue journal = JournalValue(QStringLiteral("2026-12-04"), QStringLiteral("Tarvola"));
    journal.lines = {
        gateway->Journals().JournalLine(true, QStringLiteral("1200"), QStringLiteral("Trade Debtors"), table,
                                        100, QStringLiteral(" Invoice 7 "), debit),
        gateway->Journals().JournalLine(false, QStringLiteral("4010"), QStringLiteral("Sales:Retail"), table,
                                        100, QStringLiteral("Invoice 7"), credit)};
    // The receivable line is gross, 100 + 15 = 115.00, or 11500 cents, with no tax of its own. The
    // income line is net at 10000 cents with 1500 cents of tax, so each side totals 115.
    EXPECT_EQ(journal.lines[0].amount, 11500);
    EXPECT_FALSE(journal.lines[0].hasTax);
    EXPECT_EQ(journal.lines[1].amount, 10000);
    EXPECT_EQ(journal.lines[1].tax, 1500);
    EXPECT_DOUBLE_EQ(journal.DebitTotal(), 115);
    EXPECT_DOUBLE_EQ(journal.CreditTotal(), 115);

    gateway->Journals().WriteJournal(journal);
    const pugi::xml_node written = Written("JournalEntryAddRq", "JournalEntryAdd");
    ASSERT_TRUE(written);
    // The digest worked out from the value must match the digest of the element actually written,
    // so recovery can match a posting without reading the request.
    EXPECT_EQ(ContentOf(journal).digest, ContentDigest(QStringLiteral("JournalEntry"), written));

    const PostResult sent = gateway->Journals().SendJournal();
    ASSERT_TRUE(sent.ok) << sent.message.toStdString();
    // Recovery, searching by the journal's content, must find the same transaction that the send
    // returned.
    EXPECT_EQ(gateway->Recovery().FindByContent(ContentOf(journal)), sent.value);
}

// A vendor credit's lines carry the amount with its sign changed, on both sides.
TEST_F(PostingValueTest, AVendorCreditsTotalsAndDigestAreThoseOfTheAddWrittenFromIt) {
    PostingValue credit = VendorCreditValue(QStringLiteral("TarvolaAP"), QStringLiteral("2026-12-03"),
                                            QStringLiteral("CN-1"), QStringLiteral("PI1005C"));
    // The amount is passed in as a positive 25.5. The totals come out as -25.5 and the written
    // amount as "-25.50".
    credit.lines = {gateway->Bills().BillLine(true, QStringLiteral("6000"), QStringLiteral("Purchases"),
                                              QStringLiteral("Returned"), QStringLiteral("GST"), 25.5)};
    EXPECT_DOUBLE_EQ(credit.DebitTotal(), -25.5);
    EXPECT_DOUBLE_EQ(credit.CreditTotal(), -25.5);

    gateway->Bills().WriteBillOrCredit(credit);
    const pugi::xml_node written = Written("VendorCreditAddRq", "VendorCreditAdd");
    ASSERT_TRUE(written);
    EXPECT_EQ(NodeText(written.child("ExpenseLineAdd").child("Amount")), QStringLiteral("-25.50"));
    EXPECT_EQ(ContentOf(credit).digest, ContentDigest(QStringLiteral("VendorCredit"), written));
    // The content's entity name is the vendor given first to VendorCreditValue.
    EXPECT_EQ(ContentOf(credit).entityName, QStringLiteral("TarvolaAP"));
}

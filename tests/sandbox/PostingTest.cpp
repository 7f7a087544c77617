// What accepted transactions post to the accounts: the trial balance.
#include <gtest/gtest.h>

#include <map>

#include "SandboxFixture.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/TrialBalance.h"

namespace tarvolaqb::sandbox::testing {
namespace {

// Fixture for posting checks: each test sends transactions through the sandbox, then reads the
// trial balance back from the company file and compares it account by account.
class PostingTest : public SandboxTest {
protected:
    // Account full name -> balance in cents (debit positive), and checks that
    // the whole trial balance nets to zero.
    std::map<QString, Cents> Balances() {
        // Opens the company file at the fixture's path, so the balance includes whatever the
        // earlier requests in the test stored.
        CompanyFile file(path_);
        const TrialBalance balance = ComputeTrialBalance(file);
        // Total debits must equal total credits whatever was posted. The check is non-fatal, so
        // the map is still built and the per-account comparison in the test also runs.
        EXPECT_EQ(balance.debit, balance.credit);
        std::map<QString, Cents> balances;
        // Keyed by the account's full name, so a sub-account appears as Sales:Retail. Because the
        // tests compare the whole map, any extra account listed in the trial balance also makes
        // them fail.
        for (const auto& line : balance.accounts) balances[line.account] = line.Balance();
        return balances;
    }

    // %1 names both the request wrapper and the aggregate (BillAdd gives BillAddRq and BillAdd),
    // so one builder serves bills and vendor credits. The header goes after TxnDate and before the
    // lines, because element order is enforced; it defaults to nothing.
    QString Bill(const char* aggregate, const QString& lines, const QString& header = QString()) {
        return QStringLiteral(
                   "<%1Rq><%1><VendorRef><FullName>TarvolaAP</FullName></VendorRef><TxnDate>2026-11-02</"
                   "TxnDate>"
                   "%2%3</%1></%1Rq>")
            .arg(QString::fromLatin1(aggregate), header, lines);
    }
    // One expense line whose taxCode sets the tax treatment: GST lines attract tax, while the NCG
    // line in the bill test adds none.
    static QString Line(const char* account, const char* amount, const char* taxCode) {
        return QStringLiteral(
                   "<ExpenseLineAdd><AccountRef><FullName>%1</FullName></AccountRef><Amount>%2</Amount>"
                   "<SalesTaxCodeRef><FullName>%3</FullName></SalesTaxCodeRef></ExpenseLineAdd>")
            .arg(QString::fromLatin1(account), QString::fromLatin1(amount), QString::fromLatin1(taxCode));
    }
};

// The credit line's TaxAmount of 15.00 with the GST tax item posts 100.00 to Sales:Retail and
// 15.00 to GST Collected. The three balances then net to zero: 11500 - 10000 - 1500.
TEST_F(PostingTest, TaxedSaleJournalShowsTheTaxOnItsItemsAccount) {
    AddAndRead(QStringLiteral("<JournalEntryAddRq><JournalEntryAdd><TxnDate>2026-11-30</TxnDate>"
                              "<JournalDebitLine><AccountRef><FullName>Trade "
                              "Debtors</FullName></AccountRef><Amount>115.00</Amount>"
                              "<EntityRef><FullName>Tarvola</FullName></EntityRef></JournalDebitLine>"
                              "<JournalCreditLine><AccountRef><FullName>Sales:Retail</FullName></"
                              "AccountRef><Amount>100.00</Amount>"
                              "<TaxAmount>15.00</TaxAmount><ItemSalesTaxRef><FullName>GST</FullName></"
                              "ItemSalesTaxRef></JournalCreditLine>"
                              "</JournalEntryAdd></JournalEntryAddRq>"),
               "JournalEntryRet", "TxnID");
    const std::map<QString, Cents> expected = {{QStringLiteral("Trade Debtors"), 11500},
                                               {QStringLiteral("Sales:Retail"), -10000},
                                               {QStringLiteral("GST Collected"), -1500}};
    EXPECT_EQ(Balances(), expected);
}

TEST_F(PostingTest, BillAddsPurchaseTaxOnTopAndCreditsPayables) {
    // 33.33 at 10% is 3.333, rounded to 3.33; a negative line (a discount) posts the other way.
    const Answer answer = Send(
        Bill("BillAdd",
             Line("Purchases", "100.00", "GST") + Line("Freight Expense", "33.33", "GST") +
                 Line("Purchases", "-10.00", "GST") + Line("Purchases", "5.00", "NCG"),
             QStringLiteral(
                 "<TermsRef><FullName>Net 30</FullName></TermsRef><IsTaxIncluded>false</IsTaxIncluded>")));
    // Stops here if the bill is refused, since the balances below would then say nothing.
    ASSERT_EQ(answer.code, QStringLiteral("0")) << answer.message.toStdString();
    EXPECT_EQ(answer.Value("BillRet", "AmountDue"), QStringLiteral("140.66"));
    // Net 30 from the 2026-11-02 bill date: 28 days to the end of November plus 2 gives
    // 2026-12-02.
    EXPECT_EQ(answer.Value("BillRet", "DueDate"), QStringLiteral("2026-12-02"));
    const std::map<QString, Cents> expected = {{QStringLiteral("Purchases"), 9500},
                                               {QStringLiteral("Freight Expense"), 3333},
                                               {QStringLiteral("GST Paid"), 1233},
                                               {QStringLiteral("Trade Creditors"), -14066}};
    EXPECT_EQ(Balances(), expected);
}

// A credit note for 25.50 with GST adds 2.55 of tax, and every posting has the opposite sign to a
// bill: expense and tax are credited and payables are debited 28.05.
TEST_F(PostingTest, VendorCreditPostsTheReverseOfABill) {
    // The status is not checked; a refused credit would leave these balances absent and fail the
    // comparison below.
    Send(Bill("VendorCreditAdd", Line("Purchases", "25.50", "GST")));
    const std::map<QString, Cents> expected = {{QStringLiteral("Purchases"), -2550},
                                               {QStringLiteral("GST Paid"), -255},
                                               {QStringLiteral("Trade Creditors"), 2805}};
    EXPECT_EQ(Balances(), expected);
}

// With IsTaxIncluded true, the 110.00 line is read as gross at 10%. So 110.00 / 1.1 = 100.00 goes
// to Purchases and the remaining 10.00 goes to GST Paid.
TEST_F(PostingTest, TaxIncludedBillTakesTheTaxOutOfTheAmount) {
    const Answer answer = Send(Bill("BillAdd", Line("Purchases", "110.00", "GST"),
                                    QStringLiteral("<IsTaxIncluded>true</IsTaxIncluded>")));
    ASSERT_EQ(answer.code, QStringLiteral("0"));
    const std::map<QString, Cents> expected = {{QStringLiteral("Purchases"), 10000},
                                               {QStringLiteral("GST Paid"), 1000},
                                               {QStringLiteral("Trade Creditors"), -11000}};
    EXPECT_EQ(Balances(), expected);
}

TEST(TxnAmounts, CentsRoundTripAndTaxRounding) {
    // ParseCents pads one decimal or none out to cents, so 12.5 is 1250 and 7 is 700.
    EXPECT_EQ(ParseCents(QStringLiteral("12.5")), 1250);
    EXPECT_EQ(ParseCents(QStringLiteral("-0.05")), -5);
    EXPECT_EQ(ParseCents(QStringLiteral("7")), 700);
    EXPECT_EQ(FormatCents(-5), QStringLiteral("-0.05"));
    EXPECT_EQ(FormatCents(123456), QStringLiteral("1234.56"));
    EXPECT_EQ(TaxOnTop(5, QStringLiteral("10")), 1);  // 0.005 rounds half away from zero
    EXPECT_EQ(TaxOnTop(-5, QStringLiteral("10")), -1);
    // 3333 cents at 10% is 333.3, which rounds to 333; this is the per-line tax the bill test
    // relies on.
    EXPECT_EQ(TaxOnTop(3333, QStringLiteral("10")), 333);
}

}  // namespace
}  // namespace tarvolaqb::sandbox::testing

/*
 * Drives the sandbox gateway's bill posting to check what a bill or vendor credit request carries
 * and what comes back. Each post follows a fixed order: start a bill or credit, add lines, then
 * call SendBillOrCredit. Its PostResult holds the new transaction id in value, or the rejection in
 * message. The stored transaction is then fetched by that id and compared field by field, with
 * ExpenseLines flattening its lines to text so a whole set compares at once.
 */
#include "SandboxGateway.h"
#include "core/LogFile.h"
#include "core/RunHelpers.h"

using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

namespace {

// Each expense line becomes account|amount, with the class or tax code appended when part is
// "class" or "tax"; any other part gives just those two fields.
QStringList ExpenseLines(pugi::xml_node txn, const char* part) {
    QStringList lines;
    for (pugi::xml_node line : txn.children("ExpenseLineRet")) {
        QString text = At(line, {"AccountRef", "FullName"}) + QLatin1Char('|') + At(line, {"Amount"});
        // A missing ClassRef reads as empty text, so an unmapped class shows as a trailing bar.
        if (QLatin1String(part) == QLatin1String("class"))
            text += QLatin1Char('|') + At(line, {"ClassRef", "FullName"});
        // A line without SalesTaxCodeRef shows "none", telling an absent tax code apart from one
        // whose name is empty.
        if (QLatin1String(part) == QLatin1String("tax"))
            text += QLatin1Char('|') +
                    (line.child("SalesTaxCodeRef") ? At(line, {"SalesTaxCodeRef", "FullName"}) : "none");
        lines.append(text);
    }
    return lines;
}

}  // namespace

class BillPostingTest : public SandboxGateway {
protected:
    void SetUp() override {
        SandboxGateway::SetUp();
        // Account 6000 gets the class Head Office and 6100 none, so the tests see lines both with
        // and without a class.
        mappings.MapAccount(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("Expense"),
                            QStringLiteral("Head Office"));
        mappings.MapAccount(QStringLiteral("6100"), QStringLiteral("Freight Expense"),
                            QStringLiteral("Expense"));
    }
    BillPosting& Bills() { return gateway->Bills(); }
    // Starts a vendor credit for TarvolaAP with reference CN-1; unlike StartBill it takes no
    // terms.
    void StartCredit(const QString& memo = QStringLiteral("PI1005C")) {
        Bills().StartVendorCredit(QStringLiteral("TarvolaAP"), QStringLiteral("2021-03-08"),
                                  QStringLiteral("CN-1"), memo);
    }
    // The last argument, "False", reaches the request as <IsTaxIncluded>false</IsTaxIncluded>.
    void StartBill(const QString& memo = QStringLiteral("PI1004")) {
        Bills().StartBill(QStringLiteral("TarvolaAP"), QStringLiteral("2021-03-07"), QStringLiteral("INV-1"),
                          QStringLiteral("Net 30"), memo, QStringLiteral("False"));
    }
};

TEST_F(BillPostingTest, BillLinesCarryRoundedAmountsClassesAndTaxCodes) {
    // The second option is the credit-tax setting; it is off here, yet bill lines still carry
    // their tax codes.
    gateway->SetPostingOptions({true, false});
    StartBill();
    // 1234.567 rounds to 1234.57, and -10 is sent as -10.00 with its sign kept on a bill.
    Bills().AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("Widgets"),
                        QStringLiteral("GST"), RoundAmount(1234.567, 2));
    Bills().AddBillLine(QStringLiteral("6100"), QStringLiteral("Freight Expense"),
                        QStringLiteral("Return freight"), QStringLiteral("FRE"), RoundAmount(-10, 2));
    const PostResult sent = Bills().SendBillOrCredit(false);
    ASSERT_TRUE(sent.ok) << sent.message.toStdString();
    ASSERT_FALSE(sent.value.isEmpty());

    const pugi::xml_node bill = StoredTxn(QStringLiteral("Bill"), sent.value);
    ASSERT_TRUE(bill);
    EXPECT_EQ(At(bill, {"VendorRef", "FullName"}), "TarvolaAP");
    EXPECT_EQ(At(bill, {"TxnDate"}), "2021-03-07");
    EXPECT_EQ(At(bill, {"RefNumber"}), "INV-1");
    EXPECT_EQ(At(bill, {"TermsRef", "FullName"}), "Net 30");
    EXPECT_EQ(At(bill, {"Memo"}), "PI1004");
    EXPECT_EQ(ExpenseLines(bill, "class"),
              (QStringList{"Purchases|1234.57|Head Office", "Freight Expense|-10.00|"}))
        << "no class is sent where none is mapped";
    EXPECT_EQ(ExpenseLines(bill, "tax"),
              (QStringList{"Purchases|1234.57|GST", "Freight Expense|-10.00|FRE"}));
    // XMLDoc holds the last request built, so this checks the tax-included flag as sent.
    EXPECT_TRUE(
        gateway->Channel().XMLDoc().Text().contains(QLatin1String("<IsTaxIncluded>false</IsTaxIncluded>")));
}

TEST_F(BillPostingTest, CreditAmountsChangeSignAndTaxCodesFollowTheSetting) {
    // Each pass posts a fresh credit under one value of the credit-tax setting.
    for (const bool postTax : {false, true}) {
        gateway->SetPostingOptions({false, postTax});
        StartCredit();
        // The -25.5 credit line is stored as 25.50: the sign flips for a vendor credit.
        Bills().AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("Returned"),
                            QStringLiteral("GST"), RoundAmount(-25.5, 2));
        const PostResult sent = Bills().SendBillOrCredit(true);
        ASSERT_TRUE(sent.ok) << sent.message.toStdString();
        const pugi::xml_node credit = StoredTxn(QStringLiteral("VendorCredit"), sent.value);
        EXPECT_EQ(At(credit, {"RefNumber"}), "CN-1");
        // With the setting off, the credit line carries no tax code element at all.
        EXPECT_EQ(ExpenseLines(credit, "tax"),
                  QStringList{postTax ? "Purchases|25.50|GST" : "Purchases|25.50|none"})
            << "PostPOCreditTax " << postTax;
        // A credit request carries no terms.
        EXPECT_FALSE(gateway->Channel().XMLDoc().Text().contains(QLatin1String("TermsRef")));
    }
}

TEST_F(BillPostingTest, LongMemoAndDescriptionAreCut) {
    // Both the 5000-character memo and the 5000-character line description are cut to 4095
    // characters.
    StartBill(QString(5000, QLatin1Char('M')));
    Bills().AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QString(5000, QLatin1Char('D')),
                        QStringLiteral("GST"), 1);
    const PostResult sent = Bills().SendBillOrCredit(false);
    ASSERT_TRUE(sent.ok) << sent.message.toStdString();
    const pugi::xml_node bill = StoredTxn(QStringLiteral("Bill"), sent.value);
    EXPECT_EQ(At(bill, {"Memo"}).size(), 4095);
    EXPECT_EQ(At(bill, {"ExpenseLineRet", "Memo"}).size(), 4095);
}

TEST_F(BillPostingTest, RejectedBillsReturnThePackagesMessage) {
    StartBill();
    // Account 9999 is unmapped and its name is unknown to the company file, so the package refuses
    // the bill.
    Bills().AddBillLine(QStringLiteral("9999"), QStringLiteral("No Such Account"), QStringLiteral("x"),
                        QStringLiteral("GST"), 5);
    const PostResult sent = Bills().SendBillOrCredit(false);
    EXPECT_FALSE(sent.ok);
    EXPECT_TRUE(sent.value.isEmpty());
    // The package's own text is wrapped with the rejected reference and the transaction kind.
    EXPECT_EQ(sent.message,
              QStringLiteral("There is an invalid reference to QuickBooks Account \"No Such Account\" in the "
                             "Bill line.  QuickBooks error "
                             "message: Invalid argument.  The specified record does not exist in the list."));

    // Checked straight after AddBillLine, before any send, so XMLDoc is the request still being
    // built.
    StartBill();
    Bills().AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("x"), QString(),
                        5);
    EXPECT_TRUE(gateway->Channel().XMLDoc().Text().contains(QLatin1String("<SalesTaxCodeRef>")))
        << "a bill line always names its tax code, even an empty one";
}

// Only the ids asked about are checked, bills first and then, for what is no
// bill, vendor credits; an id the company file does not hold is just absent.
TEST_F(BillPostingTest, ExistingBillIdsAreTheAskedIdsStillInTheFile) {
    StartBill();
    Bills().AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("x"),
                        QStringLiteral("GST"), 5);
    const QString billID = Bills().SendBillOrCredit(false).value;
    StartCredit();
    Bills().AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("x"),
                        QStringLiteral("GST"), -5);
    const QString creditID = Bills().SendBillOrCredit(true).value;
    // A third bill with its own memo is posted but never asked about, so it must not appear.
    StartBill(QStringLiteral("PI1006"));
    Bills().AddBillLine(QStringLiteral("6000"), QStringLiteral("Purchases"), QStringLiteral("x"),
                        QStringLiteral("GST"), 7);
    const QString notAsked = Bills().SendBillOrCredit(false).value;
    ASSERT_FALSE(billID.isEmpty());
    ASSERT_FALSE(creditID.isEmpty());
    ASSERT_FALSE(notAsked.isEmpty());

    processor.calls.clear();
    // DEAD-1 is unknown and the lower-cased bill id matches nothing, so only the two real ids
    // return, the bill before the credit.
    Bills().LoadExistingBillIDs({creditID, QStringLiteral("DEAD-1"), billID, billID.toLower()});
    EXPECT_EQ(Bills().ExistingBillIds(), (QStringList{billID, creditID}));
    EXPECT_EQ(processor.calls.size(), 2) << "one bill query, one credit query";

    processor.calls.clear();
    // An empty request clears the earlier result without querying the processor.
    Bills().LoadExistingBillIDs({});
    EXPECT_EQ(Bills().ExistingBillIds(), QStringList()) << "the list is rebuilt, not added to";
    EXPECT_TRUE(processor.calls.isEmpty()) << "nothing to check, nothing asked";
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("POBill-TxnIDs.txt")))) << "only in FULLDEBUG";
}

class FullDebugBills : public SandboxGateway {
protected:
    // Replaces the default setup; with its third argument true, LoadExistingBillIDs writes its
    // diagnosis file.
    void SetUp() override { Build({true, true}, true); }
};

TEST_F(FullDebugBills, ExistingBillIdsAreSavedForDiagnosis) {
    gateway->Bills().LoadExistingBillIDs({QStringLiteral("DEAD-1")});
    QFile file(dir.filePath(QStringLiteral("POBill-TxnIDs.txt")));
    ASSERT_TRUE(file.exists());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // DEAD-1 matches nothing, so the file exists but is empty.
    EXPECT_EQ(file.readAll(), QByteArray());
    // The logged query still names the asked id, so the diagnosis shows what was looked for.
    EXPECT_TRUE(gateway->Channel().XmlLog().last().contains(QLatin1String("<TxnID>DEAD-1</TxnID>")));
}

// Every request the link sends, good and bad, with the exact status (or the
// parse failure) the sandbox answers, as the accounting package would.
#include <gtest/gtest.h>

#include "SandboxFixture.h"
#include "core/LinkError.h"
#include "sandbox/QbxmlStatus.h"

namespace tarvolaqb::sandbox::testing {
namespace {

// Marker code for rows whose request the package cannot parse. It is compared by content through
// string_view, not by pointer.
const char* const kParse = "parse";

// One parameter row: a name, the request body, and the expected outcome.
struct RequestCase {
    // Becomes the gtest name of the instance, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    const char* request;  // the children of QBXMLMsgsRq; {VID} and {SEQ} stand for the vendor TarvolaAP
    const char* code;     // kParse: ProcessRequest fails with the parser's message
    const char* message;  // exact statusMessage; nullptr: not checked
};

// Builds the vendor fields in the one order the parser accepts; Phone placed before CompanyName is
// a parse failure. Arguments must be string literals, because the macro relies on literal
// concatenation. Unknown elements, a repeated Name, JobTitle, or no Name at all also fail to
// parse. A blank Name gives 3180, the 42-character name gives 3070, and a 14-character PostalCode
// gives 3070.
#define VENDOR_FIELDS(name, addr1)                                                                          \
    "<Name>" name "</Name><CompanyName>" name "</CompanyName><VendorAddress><Addr1>" addr1                  \
    "</Addr1><Addr2>1 Main St</Addr2><Addr3/><Addr4/><City>Perth</City><State>WA</State><PostalCode>6000"   \
    "</PostalCode><Country>Australia</Country></VendorAddress><Phone>08 9000 0000</Phone><Mobile>0400 000 " \
    "000"                                                                                                   \
    "</Mobile><Fax/><Email>a@b.au</Email><Contact>Kim</Contact><NameOnCheck>" name "</NameOnCheck>"

// Wraps journal lines in a JournalEntryAdd dated 2026-11-30, with RefNumber Tarvola and requestID
// 7. Cases that vary the header (bad date, bad boolean, long RefNumber, long requestID, header
// Memo) write the envelope by hand instead. A 51-character requestID is refused with 1060, and a
// journal with no lines fails to parse.
#define JOURNAL(lines)                                                                                   \
    "<JournalEntryAddRq "                                                                                \
    "requestID=\"7\"><JournalEntryAdd><TxnDate>2026-11-30</TxnDate><RefNumber>Tarvola</RefNumber>" lines \
    "</JournalEntryAdd></JournalEntryAddRq>"
// extra follows Amount and carries Memo, EntityRef or the tax pair; Amount placed before
// AccountRef is a parse failure. Balance counts TaxAmount: a 100.00 debit against a 100.00 credit
// plus 15.00 tax is out of balance, while 115.00 balances. Negative amounts are refused with 3180.
#define DEBIT(account, amount, extra)                                                            \
    "<JournalDebitLine><AccountRef><FullName>" account "</FullName></AccountRef><Amount>" amount \
    "</Amount>" extra "</JournalDebitLine>"
// Same shape as DEBIT, for the credit side; TaxAmount and ItemSalesTaxRef appear only on credit
// lines in these cases.
#define CREDIT(account, amount, extra)                                                            \
    "<JournalCreditLine><AccountRef><FullName>" account "</FullName></AccountRef><Amount>" amount \
    "</Amount>" extra "</JournalCreditLine>"
// Trade Debtors lines need a customer, here Tarvola, and Trade Creditors lines need a vendor. A
// vendor on the receivable line, a customer on the payable line, or receivable and payable in one
// entry are each refused with 3180.
#define CUSTOMER "<EntityRef><FullName>Tarvola</FullName></EntityRef>"

// The header slot sits before Memo, which is where TermsRef belongs; BillTermsAfterMemo shows that
// the reverse order fails to parse. Vendor lookups search only vendors, so the customer Tarvola is
// reported as an unknown Vendor. An empty Terms or tax code name is still looked up and reported
// with empty quotes.
#define BILL(vendor, header, line)                                     \
    "<BillAddRq requestID=\"3\"><BillAdd><VendorRef><FullName>" vendor \
    "</FullName></VendorRef><TxnDate>2026-11-02"                       \
    "</TxnDate><RefNumber>INV-1</RefNumber>" header                    \
    "<Memo>B100</Memo><IsTaxIncluded>false</IsTaxIncluded>" line "</BillAdd></BillAddRq>"
// Each line is 100.00 with GST and only the account varies, so an unknown account is reported as a
// Bill line reference.
#define BILL_LINE(account)                                          \
    "<ExpenseLineAdd><AccountRef><FullName>" account                \
    "</FullName></AccountRef><Amount>100.00</Amount><Memo>x</Memo>" \
    "<SalesTaxCodeRef><FullName>GST</FullName></SalesTaxCodeRef></ExpenseLineAdd>"
// Net 30 is the terms name the good cases rely on; Net 99 is reported as unknown.
#define NET30 "<TermsRef><FullName>Net 30</FullName></TermsRef>"

// body follows VendorRef. A credit note accepts neither TermsRef nor IsTaxIncluded, both of which
// are parse failures, and the good case sends its line with no tax code.
#define CREDIT_NOTE(body)                                                                         \
    "<VendorCreditAddRq "                                                                         \
    "requestID=\"4\"><VendorCreditAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef>" body \
    "</VendorCreditAdd></VendorCreditAddRq>"

// Builds the exact 3140 text. list and where name the list searched and the part of the
// transaction holding the reference. The double spaces after each full stop are part of the
// expected text, because the message is compared exactly.
#define NOT_FOUND(list, name, where)                                                  \
    "There is an invalid reference to QuickBooks " list " \"" name "\" in the " where \
    ".  QuickBooks error message: "                                                   \
    "Invalid argument.  The specified record does not exist in the list."
// Prefix for journals the package refuses on saving; reason is appended unchanged.
#define JOURNAL_REFUSED(reason) \
    "There was an error when saving a General Journal transaction.  Reckon error message: " reason

// Rows follow the link's own requests, with one change each. Name clashes ignore case and span
// lists: tarvolaap and the customer name Tarvola both give 3100, and so does modifying the vendor
// to Tarvola. Amounts must be plain with at most two decimals, so 1,000.00 and 1.005 give 3040.
// Booleans must be true or false in lower case, so yes and False give 3010, and an impossible date
// gives 3020. Queries that find nothing answer 1, while MaxReturned 0 and a date written
// 01/01/1901 are refused.
const RequestCase kCases[] = {
    // VendorAdd, as the link builds it (Mobile included).
    {"VendorAddNew",
     "<VendorAddRq requestID=\"1\"><VendorAdd>" VENDOR_FIELDS("Acme Pty Ltd",
                                                              "Acme Pty Ltd") "</VendorAdd></VendorAddRq>",
     "0", "Status OK"},
    {"VendorAddNameOfVendor",
     "<VendorAddRq requestID=\"1\"><VendorAdd>" VENDOR_FIELDS("tarvolaap", "x") "</VendorAdd></VendorAddRq>",
     "3100", "The name \"tarvolaap\" of the list element is already in use."},
    {"VendorAddNameOfCustomer",
     "<VendorAddRq requestID=\"1\"><VendorAdd>" VENDOR_FIELDS("Tarvola", "x") "</VendorAdd></VendorAddRq>",
     "3100", "The name \"Tarvola\" of the list element is already in use."},
    {"VendorAddNameTooLong",
     "<VendorAddRq requestID=\"1\"><VendorAdd>" VENDOR_FIELDS("A name of forty-two characters, one too ma",
                                                              "x") "</VendorAdd></VendorAddRq>",
     "3070", "The string \"A name of forty-two characters, one too ma\" in the field \"Name\" is too long."},
    {"VendorAddPostalCodeTooLong",
     "<VendorAddRq "
     "requestID=\"1\"><VendorAdd><Name>Zed</Name><VendorAddress><PostalCode>12345678901234</PostalCode></"
     "VendorAddress></VendorAdd></VendorAddRq>",
     "3070", nullptr},
    {"VendorAddBlankName", "<VendorAddRq requestID=\"1\"><VendorAdd><Name></Name></VendorAdd></VendorAddRq>",
     "3180", nullptr},
    {"VendorAddOutOfOrder",
     "<VendorAddRq "
     "requestID=\"1\"><VendorAdd><Name>Zed</Name><Phone>1</Phone><CompanyName>Zed</CompanyName></VendorAdd></"
     "VendorAddRq>",
     kParse, nullptr},
    {"VendorAddUnknownElement",
     "<VendorAddRq requestID=\"1\"><VendorAdd><Name>Zed</Name><Colour>red</Colour></VendorAdd></VendorAddRq>",
     kParse, nullptr},
    {"VendorAddNameTwice",
     "<VendorAddRq requestID=\"1\"><VendorAdd><Name>Zed</Name><Name>Zed</Name></VendorAdd></VendorAddRq>",
     kParse, nullptr},
    {"VendorAddLaterVersionElement",
     "<VendorAddRq "
     "requestID=\"1\"><VendorAdd><Name>Zed</Name><JobTitle>Boss</JobTitle></VendorAdd></VendorAddRq>",
     kParse, nullptr},
    {"VendorAddWithoutName",
     "<VendorAddRq requestID=\"1\"><VendorAdd><CompanyName>Zed</CompanyName></VendorAdd></VendorAddRq>",
     kParse, nullptr},
    // VendorMod of TarvolaAP.
    {"VendorModCurrent",
     "<VendorModRq "
     "requestID=\"1\"><VendorMod><ListID>{VID}</ListID><EditSequence>{SEQ}</EditSequence>" VENDOR_FIELDS(
         "TarvolaAP", "TarvolaAP") "</VendorMod></VendorModRq>",
     "0", "Status OK"},
    {"VendorModStaleSequence",
     "<VendorModRq "
     "requestID=\"1\"><VendorMod><ListID>{VID}</ListID><EditSequence>12</EditSequence><Name>TarvolaAP</"
     "Name></VendorMod></VendorModRq>",
     "3200", "The provided edit sequence \"12\" is out-of-date."},
    {"VendorModUnknownListId",
     "<VendorModRq "
     "requestID=\"1\"><VendorMod><ListID>80000999-1</ListID><EditSequence>{SEQ}</EditSequence></VendorMod></"
     "VendorModRq>",
     "3000", nullptr},
    {"VendorModToCustomerName",
     "<VendorModRq "
     "requestID=\"1\"><VendorMod><ListID>{VID}</ListID><EditSequence>{SEQ}</EditSequence><Name>Tarvola</"
     "Name></VendorMod></VendorModRq>",
     "3100", nullptr},
    {"VendorModWithoutSequence",
     "<VendorModRq requestID=\"1\"><VendorMod><ListID>{VID}</ListID><Name>X</Name></VendorMod></VendorModRq>",
     kParse, nullptr},
    // JournalEntryAdd.
    {"JournalTaxedSale",
     JOURNAL(DEBIT("Trade Debtors", "115.00", "<Memo>m</Memo>" CUSTOMER)
                 CREDIT("Sales:Retail", "100.00",
                        "<TaxAmount>15.00</TaxAmount><Memo>m</Memo><ItemSalesTaxRef><FullName>GST</"
                        "FullName></ItemSalesTaxRef>")),
     "0", "Status OK"},
    {"JournalUnbalanced", JOURNAL(DEBIT("Inventory", "10.00", "") CREDIT("Cost of Sales", "10.01", "")),
     "3180",
     "There was an error when saving a General Journal transaction.  Reckon error message: Transaction not "
     "in balance."},
    {"JournalTaxUnbalances",
     JOURNAL(DEBIT("Trade Debtors", "100.00", CUSTOMER) CREDIT(
         "Sales:Retail", "100.00",
         "<TaxAmount>15.00</TaxAmount><ItemSalesTaxRef><FullName>GST</FullName></ItemSalesTaxRef>")),
     "3180", JOURNAL_REFUSED("Transaction not in balance.")},
    {"JournalReceivableWithoutCustomer",
     JOURNAL(DEBIT("Trade Debtors", "5.00", "") CREDIT("Sales", "5.00", "")), "3180",
     JOURNAL_REFUSED(
         "You must select a customer in the Name field when you use an Accounts Receivable account.")},
    {"JournalReceivableWithVendor",
     JOURNAL(DEBIT("Trade Debtors", "5.00", "<EntityRef><FullName>TarvolaAP</FullName></EntityRef>")
                 CREDIT("Sales", "5.00", "")),
     "3180", nullptr},
    {"JournalPayableWithoutVendor",
     JOURNAL(DEBIT("Purchases", "5.00", "") CREDIT("Trade Creditors", "5.00", CUSTOMER)), "3180",
     JOURNAL_REFUSED("You must select a vendor in the Name field when you use an Accounts Payable account.")},
    {"JournalReceivableAndPayable",
     JOURNAL(DEBIT("Trade Debtors", "5.00", CUSTOMER)
                 CREDIT("Trade Creditors", "5.00", "<EntityRef><FullName>TarvolaAP</FullName></EntityRef>")),
     "3180",
     JOURNAL_REFUSED(
         "You can only use one Accounts Receivable or Accounts Payable account in a journal entry.")},
    {"JournalNegativeAmount", JOURNAL(DEBIT("Inventory", "-5.00", "") CREDIT("Cost of Sales", "-5.00", "")),
     "3180", nullptr},
    {"JournalUnknownAccount", JOURNAL(DEBIT("Nowhere", "5.00", "") CREDIT("Sales", "5.00", "")), "3140",
     NOT_FOUND("Account", "Nowhere", "Journal Entry line")},
    {"JournalUnknownTaxItem",
     JOURNAL(DEBIT("Inventory", "5.50", "") CREDIT(
         "Sales", "5.00",
         "<TaxAmount>0.50</TaxAmount><ItemSalesTaxRef><FullName>VAT</FullName></ItemSalesTaxRef>")),
     "3140", NOT_FOUND("Item", "VAT", "Journal Entry line")},
    {"JournalImpossibleDate",
     "<JournalEntryAddRq><JournalEntryAdd><TxnDate>2026-02-30</TxnDate>" DEBIT("Inventory", "1.00", "")
         CREDIT("Sales", "1.00", "") "</JournalEntryAdd></JournalEntryAddRq>",
     "3020", "There was an error when converting the date value \"2026-02-30\" in the field \"TxnDate\""},
    {"JournalAmountWithThousands", JOURNAL(DEBIT("Inventory", "1,000.00", "") CREDIT("Sales", "1000.00", "")),
     "3040", nullptr},
    {"JournalAmountThreeDecimals", JOURNAL(DEBIT("Inventory", "1.005", "") CREDIT("Sales", "1.005", "")),
     "3040", nullptr},
    {"JournalBadBoolean",
     "<JournalEntryAddRq><JournalEntryAdd><IsAdjustment>yes</IsAdjustment>" DEBIT("Inventory", "1.00", "")
         CREDIT("Sales", "1.00", "") "</JournalEntryAdd></JournalEntryAddRq>",
     "3010", "There was an error when converting the boolean value \"yes\" in the field \"IsAdjustment\""},
    {"JournalRefNumberTooLong",
     "<JournalEntryAddRq><JournalEntryAdd><RefNumber>Tarvola-2026</RefNumber>" DEBIT("Inventory", "1.00", "")
         CREDIT("Sales", "1.00", "") "</JournalEntryAdd></JournalEntryAddRq>",
     "3070", nullptr},
    {"JournalLongRequestId",
     "<JournalEntryAddRq "
     "requestID=\"123456789012345678901234567890123456789012345678901\"><JournalEntryAdd>" DEBIT(
         "Inventory", "1.00", "") CREDIT("Sales", "1.00", "") "</JournalEntryAdd></JournalEntryAddRq>",
     "1060", nullptr},
    {"JournalHeaderMemoNotInEdition",
     "<JournalEntryAddRq><JournalEntryAdd><Memo>m</Memo>" DEBIT("Inventory", "1.00", "")
         CREDIT("Sales", "1.00", "") "</JournalEntryAdd></JournalEntryAddRq>",
     kParse, nullptr},
    {"JournalWithoutLines", JOURNAL(""), kParse, nullptr},
    {"JournalLineFieldsOutOfOrder",
     JOURNAL("<JournalDebitLine><Amount>1.00</Amount><AccountRef><FullName>Inventory</FullName></"
             "AccountRef></JournalDebitLine>" CREDIT("Sales", "1.00", "")),
     kParse, nullptr},
    // BillAdd, as the link builds it.
    {"BillGood", BILL("TarvolaAP", NET30, BILL_LINE("Purchases") BILL_LINE("Freight Expense")), "0",
     "Status OK"},
    {"BillUnknownVendor", BILL("Nobody", NET30, BILL_LINE("Purchases")), "3140",
     NOT_FOUND("Vendor", "Nobody", "Bill")},
    {"BillVendorIsACustomer", BILL("Tarvola", NET30, BILL_LINE("Purchases")), "3140",
     NOT_FOUND("Vendor", "Tarvola", "Bill")},
    {"BillUnknownTerms",
     BILL("TarvolaAP", "<TermsRef><FullName>Net 99</FullName></TermsRef>", BILL_LINE("Purchases")), "3140",
     NOT_FOUND("Terms", "Net 99", "Bill")},
    {"BillEmptyTerms",
     BILL("TarvolaAP", "<TermsRef><FullName></FullName></TermsRef>", BILL_LINE("Purchases")), "3140",
     NOT_FOUND("Terms", "", "Bill")},
    {"BillUnknownLineAccount", BILL("TarvolaAP", NET30, BILL_LINE("Nowhere")), "3140",
     NOT_FOUND("Account", "Nowhere", "Bill line")},
    {"BillEmptyTaxCode",
     BILL("TarvolaAP", NET30,
          "<ExpenseLineAdd><AccountRef><FullName>Purchases</FullName></AccountRef><Amount>1.00</"
          "Amount><SalesTaxCodeRef><FullName></FullName></SalesTaxCodeRef></ExpenseLineAdd>"),
     "3140", NOT_FOUND("Sales Tax Code", "", "Bill line")},
    {"BillTaxIncludedCapitalised",
     "<BillAddRq><BillAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef><IsTaxIncluded>False</"
     "IsTaxIncluded>" BILL_LINE("Purchases") "</BillAdd></BillAddRq>",
     "3010", nullptr},
    {"BillRefNumberTooLong",
     "<BillAddRq><BillAdd><VendorRef><FullName>TarvolaAP</FullName></"
     "VendorRef><RefNumber>123456789012345678901</RefNumber>" BILL_LINE("Purchases") "</BillAdd></BillAddRq>",
     "3070", nullptr},
    {"BillWithoutVendor",
     "<BillAddRq><BillAdd><TxnDate>2026-11-02</TxnDate>" BILL_LINE("Purchases") "</BillAdd></BillAddRq>",
     kParse, nullptr},
    {"BillTermsAfterMemo",
     "<BillAddRq><BillAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef><Memo>m</Memo>" NET30
     "</BillAdd></BillAddRq>",
     kParse, nullptr},
    // VendorCreditAdd, as the link builds it.
    {"VendorCreditGood",
     CREDIT_NOTE("<TxnDate>2026-11-02</TxnDate><RefNumber>CN-1</RefNumber><Memo>B101C</"
                 "Memo><ExpenseLineAdd><AccountRef><FullName>Purchases</FullName></AccountRef><Amount>25.50</"
                 "Amount><Memo>x</Memo></ExpenseLineAdd>"),
     "0", "Status OK"},
    {"VendorCreditUnknownAccount",
     CREDIT_NOTE("<ExpenseLineAdd><AccountRef><FullName>Nowhere</FullName></AccountRef><Amount>1.00</"
                 "Amount></ExpenseLineAdd>"),
     "3140", NOT_FOUND("Account", "Nowhere", "Vendor Credit line")},
    {"VendorCreditWithTerms", CREDIT_NOTE(NET30), kParse, nullptr},
    {"VendorCreditTaxIncludedNotIn61", CREDIT_NOTE("<IsTaxIncluded>false</IsTaxIncluded>"), kParse, nullptr},
    // Queries, as the link sends them.
    {"CustomerByNameRange",
     "<CustomerQueryRq "
     "requestID=\"2\"><NameRangeFilter><FromName>Tarvola</FromName><ToName>Tarvola</ToName></"
     "NameRangeFilter></CustomerQueryRq>",
     "0", "Status OK"},
    {"VendorByFullName",
     "<VendorQueryRq "
     "requestID=\"2\"><FullName>TarvolaAP</FullName><IncludeRetElement>ListID</"
     "IncludeRetElement><IncludeRetElement>EditSequence</IncludeRetElement></VendorQueryRq>",
     "0", "Status OK"},
    {"VendorNotFound",
     "<VendorQueryRq requestID=\"2\"><FullName>Nobody &amp; "
     "Sons</FullName><IncludeRetElement>ListID</IncludeRetElement></VendorQueryRq>",
     "1", "A query request did not find a matching object in QuickBooks"},
    {"AccountAll", "<AccountQueryRq requestID=\"2\"/>", "0", "Status OK"},
    {"ClassAll", "<ClassQueryRq requestID=\"2\"/>", "0", "Status OK"},
    {"SalesTaxCodeByName",
     "<SalesTaxCodeQueryRq requestID=\"2\"><FullName>GST</FullName></SalesTaxCodeQueryRq>", "0", "Status OK"},
    {"StandardTermsAll", "<StandardTermsQueryRq requestID=\"2\"/>", "0", "Status OK"},
    {"DateDrivenTermsAll", "<DateDrivenTermsQueryRq requestID=\"2\"/>", "0", "Status OK"},
    {"JournalEntriesNone",
     "<JournalEntryQueryRq "
     "requestID=\"2\"><TxnDateRangeFilter><FromTxnDate>1901-01-01</FromTxnDate></"
     "TxnDateRangeFilter><IncludeRetElement>TxnID</IncludeRetElement></JournalEntryQueryRq>",
     "1", nullptr},
    {"BillsNone",
     "<BillQueryRq "
     "requestID=\"2\"><TxnDateRangeFilter><FromTxnDate>1901-01-01</FromTxnDate></"
     "TxnDateRangeFilter><IncludeRetElement>TxnID</IncludeRetElement></BillQueryRq>",
     "1", nullptr},
    {"VendorCreditsBadDate",
     "<VendorCreditQueryRq "
     "requestID=\"2\"><TxnDateRangeFilter><FromTxnDate>01/01/1901</FromTxnDate></TxnDateRangeFilter></"
     "VendorCreditQueryRq>",
     "3020", nullptr},
    {"AccountMaxReturnedZero", "<AccountQueryRq><MaxReturned>0</MaxReturned></AccountQueryRq>", "3040",
     nullptr},
    {"VendorFullNameAndRange",
     "<VendorQueryRq><FullName>A</FullName><NameRangeFilter><FromName>A</FromName></NameRangeFilter></"
     "VendorQueryRq>",
     kParse, nullptr},
    {"VendorIncludeBeforeFilter",
     "<VendorQueryRq><IncludeRetElement>ListID</IncludeRetElement><FullName>A</FullName></VendorQueryRq>",
     kParse, nullptr},
    {"AccountActiveStatusUnknown", "<AccountQueryRq><ActiveStatus>Everything</ActiveStatus></AccountQueryRq>",
     kParse, nullptr},
    {"UnknownRequest", "<CustomerAddRq><CustomerAdd><Name>X</Name></CustomerAdd></CustomerAddRq>", kParse,
     nullptr},
};

// Combines the sandbox fixture with the table rows; gtest runs the body once per row, each time
// with a new fixture object.
class RequestCases : public SandboxTest, public ::testing::WithParamInterface<RequestCase> {};

// Every row first queries TarvolaAP, then either expects the parser to throw or checks the status
// the answer carries.
TEST_P(RequestCases, AnswerAsThePackageDoes) {
    const RequestCase& c = GetParam();
    // The placeholders are filled from a live query, because the vendor's ListID and EditSequence
    // are known only at run time; replace swaps every occurrence.
    const Answer vendor =
        Send(QStringLiteral("<VendorQueryRq><FullName>TarvolaAP</FullName></VendorQueryRq>"));
    QString request = QString::fromUtf8(c.request);
    request.replace(QStringLiteral("{VID}"), vendor.Value("VendorRet", "ListID"));
    request.replace(QStringLiteral("{SEQ}"), vendor.Value("VendorRet", "EditSequence"));
    // Parse rows call Raw on the request wrapped in the standard envelope and must throw
    // LinkError; no status is expected from them.
    if (std::string_view(c.code) == kParse) {
        try {
            Raw(Envelope(request));
            // Reached only if Raw returned normally; FAIL also ends the test.
            FAIL() << "ProcessRequest answered instead of failing";
        } catch (const LinkError& error) {
            // Every parse fault yields the same message, so these rows cannot tell one fault from
            // another.
            EXPECT_EQ(error.message(), ParseErrorMessage());
        }
        return;
    }
    const Answer answer = Send(request);
    EXPECT_EQ(answer.code, QString::fromUtf8(c.code)) << answer.message.toStdString();
    // Codes 0 and 1 count as informational, 1 being an empty query result; any other code must
    // carry Error severity.
    const bool error = std::string_view(c.code) != "0" && std::string_view(c.code) != "1";
    EXPECT_EQ(answer.severity, error ? QStringLiteral("Error") : QStringLiteral("Info"));
    // Rows with a nullptr message check only the code and severity.
    if (c.message) {
        EXPECT_EQ(answer.message, QString::fromUtf8(c.message));
    }
    if (error) {
        // On an error, the response element has no child at all, so first_child is empty.
        EXPECT_FALSE(answer.Rs().first_child()) << "an error answer carries no Ret";
    }
}

// The lambda names each instance after its row, giving names such as
// Sandbox/RequestCases.AnswerAsThePackageDoes/BillGood.
INSTANTIATE_TEST_SUITE_P(Sandbox, RequestCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RequestCase>& param) {
                             return std::string(param.param.name);
                         });

// Envelope faults: the parser refuses the whole document.
TEST_F(SandboxTest, DocumentsThePackageCannotParseFailProcessRequest) {
    // A plain query, so each of the first six documents fails only because of its envelope.
    const QString query = QStringLiteral("<AccountQueryRq/>");
    // The first six each differ from a good envelope in one way: the document is cut off after its
    // opening tags, the qbxml version line is missing, the version is 13.0, onError is absent,
    // onError is keepGoing, or the root is QBXMLX. The rest are good envelopes around requests
    // that are not well-formed.
    const QString documents[] = {
        QStringLiteral(
            "<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"),
        QStringLiteral(
            "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">%1</QBXMLMsgsRq></QBXML>")
            .arg(query),
        QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"13.0\"?><QBXML><QBXMLMsgsRq "
                       "onError=\"stopOnError\">%1</QBXMLMsgsRq></QBXML>")
            .arg(query),
        QStringLiteral(
            "<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXML><QBXMLMsgsRq>%1</QBXMLMsgsRq></QBXML>")
            .arg(query),
        QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXML><QBXMLMsgsRq "
                       "onError=\"keepGoing\">%1</QBXMLMsgsRq></QBXML>")
            .arg(query),
        QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXMLX><QBXMLMsgsRq "
                       "onError=\"stopOnError\">%1</QBXMLMsgsRq></QBXMLX>")
            .arg(query),
        // Not well-formed: a bare "&", an undeclared entity, a "<" in text, crossed tags.
        Envelope(QStringLiteral(
            "<VendorAddRq requestID=\"1\"><VendorAdd><Name>Baker & Sons</Name></VendorAdd></VendorAddRq>")),
        Envelope(QStringLiteral("<VendorAddRq requestID=\"1\"><VendorAdd><Name>Baker &amp "
                                "Sons</Name></VendorAdd></VendorAddRq>")),
        Envelope(QStringLiteral(
            "<VendorAddRq requestID=\"1\"><VendorAdd><Name>Baker &eacute;</Name></VendorAdd></VendorAddRq>")),
        Envelope(QStringLiteral(
            "<VendorAddRq requestID=\"1\"><VendorAdd><Name>a < b</Name></VendorAdd></VendorAddRq>")),
        Envelope(QStringLiteral(
            "<VendorAddRq requestID=\"1\"><VendorAdd><Name>Zed</VendorAdd></Name></VendorAddRq>")),
    };
    // Each document must throw the same parse message as the table's parse rows.
    for (const QString& document : documents) {
        try {
            Raw(document);
            // ADD_FAILURE does not end the test, so every document is still tried after one is
            // wrongly answered.
            ADD_FAILURE() << "answered: " << document.toStdString();
        } catch (const LinkError& error) {
            EXPECT_EQ(error.message(), ParseErrorMessage());
        }
    }
}

// The first request reuses TarvolaAP's name and fails. The second is a valid vendor add whose fate
// depends on the onError mode.
TEST_F(SandboxTest, StopOnErrorLeavesLaterRequestsUnanswered) {
    const QString bad = QStringLiteral(
        "<VendorAddRq requestID=\"1\"><VendorAdd><Name>TarvolaAP</Name></VendorAdd></VendorAddRq>");
    const QString good = QStringLiteral(
        "<VendorAddRq requestID=\"2\"><VendorAdd><Name>Later</Name></VendorAdd></VendorAddRq>");
    pugi::xml_document stopped;
    // With the envelope's default mode, the response holds only the failed request's reply,
    // counted by walking QBXMLMsgsRs's children.
    stopped.load_string(Raw(Envelope(bad + good)).toStdString().c_str());
    EXPECT_EQ(std::distance(stopped.child("QBXML").child("QBXMLMsgsRs").begin(),
                            stopped.child("QBXML").child("QBXMLMsgsRs").end()),
              1);

    pugi::xml_document continued;
    // With continueOnError, the second request still runs and gets its own reply.
    continued.load_string(Raw(Envelope(bad + good, QStringLiteral("continueOnError"))).toStdString().c_str());
    // The second child is the reply to requestID 2, and its status of 0 shows it succeeded after
    // the first request failed.
    const pugi::xml_node second = continued.child("QBXML").child("QBXMLMsgsRs").first_child().next_sibling();
    EXPECT_STREQ(second.attribute("requestID").value(), "2");
    EXPECT_STREQ(second.attribute("statusCode").value(), "0");
}

}  // namespace
}  // namespace tarvolaqb::sandbox::testing

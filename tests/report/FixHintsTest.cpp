/*
 * Checks the sentences FixHint builds from a status code and the package's message, which tell the
 * bookkeeper what to change and where. Names such as accounts, suppliers, tax codes and field
 * values are lifted from the message text. Cost centre numbers come through the HintContext
 * callback. When no rule fits, the hint quotes the package's text and adds a general instruction.
 * The fixed AlertPosted sentence and the need for the status code to match as well as the message
 * text are checked on their own.
 */
#include <gtest/gtest.h>

#include "report/FixHints.h"

// The hint table as the package's real messages meet it: names filled in
// from the message and the mappings, the package's text when nothing fits.
using namespace tarvolaqb;

namespace {

// One row of the table: a label printed when the row fails, the status code and message as the
// package returns them, and the exact hint expected back.
struct HintCase {
    const char* name;
    const char* statusCode;
    const char* message;
    const char* hint;
};

// Stands in for the mapping lookup given to HintContext. Only "Stock Write-off" maps, to cost
// centre 9990. Any other account gets an empty string. That empty result is why the "Sundry" row
// names "the cost centre" without a number, while the first row names 9990.
QString MappedCostCentre(const QString& account) {
    return account == QLatin1String("Stock Write-off") ? QStringLiteral("9990") : QString();
}

}  // namespace

// Each row pins the whole sentence, so any change of wording in FixHint has to be made here too.
TEST(FixHints, EachKnownRejectionGetsItsSentence) {
    // The rows give the account and vendor references with the QuickBooks and Reckon spellings and
    // with no name at all. A nameless account gets its own sentence, while a nameless vendor falls
    // through to the general "Reckon said:" hint. Rows whose code is empty, or that fit no rule,
    // check the unreachable and fallback branches.
    const HintCase cases[] = {
        {"mapped account missing", "3140",
         "There is an invalid reference to QuickBooks Account \"Stock Write-off\" in the Journal Entry line. "
         " QuickBooks "
         "error message: Invalid argument.  The specified record does not exist in the list.",
         "Map cost centre 9990 to an account that exists in Reckon on the Mapping page, or add the account "
         "'Stock "
         "Write-off' in Reckon."},
        {"account no cost centre maps to", "3140",
         "There is an invalid reference to Reckon Account \"Sundry\" in the Journal Entry line.",
         "Map the cost centre to an account that exists in Reckon on the Mapping page, or add the account "
         "'Sundry' in "
         "Reckon."},
        {"account with no name", "3140",
         "There is an invalid reference to Reckon Account \"\" in the Journal Entry line.",
         "A cost centre of this posting is mapped to no Reckon account: map it to an account that exists in "
         "Reckon on the Mapping page, then send the batch again."},
        {"vendor with no name", "3140", "There is an invalid reference to Reckon Vendor \"\" in the Bill.",
         "Reckon said: There is an invalid reference to Reckon Vendor \"\" in the Bill. Correct the posting "
         "in "
         "Tarvola or in Reckon accordingly and send the batch again."},
        {"vendor missing", "3140",
         "There is an invalid reference to QuickBooks Vendor \"Zed Ltd\" in the Bill.",
         "Add the supplier 'Zed Ltd' in Reckon, or send the supplier from Tarvola again so that the link "
         "adds it."},
        {"tax code missing", "3140",
         "There is an invalid reference to QuickBooks SalesTaxCode \"XYZ\" in the Bill line.",
         "Add the SalesTaxCode 'XYZ' in Reckon, or map the code to one that exists in Reckon on the Mapping "
         "page."},
        {"supplier name too long", "3070",
         "The string \"Harbourside Commercial Kitchen Equipment Ltd\" in the field \"Name\" is too long.",
         "Shorten the supplier name 'Harbourside Commercial Kitchen Equipment Ltd' in Tarvola to at most 41 "
         "characters, "
         "then send the supplier again."},
        {"other field too long", "3070",
         "The string \"0800 123 456 789 000\" in the field \"Phone\" is too long.",
         "Shorten the Phone '0800 123 456 789 000' in Tarvola (Reckon takes fewer characters there), then "
         "send it "
         "again."},
        {"name in use", "3100", "The name \"Harbour Cafe\" of the list element is already in use.",
         "The name 'Harbour Cafe' is already used in Reckon by a customer, employee or other name (they "
         "share one "
         "list): rename one of them, then send the batch again."},
        {"journal not in balance", "3180",
         "There was an error when saving a General Journal transaction.  Reckon error message: Transaction "
         "not in "
         "balance.",
         "The journal's debits and credits differ, usually by the rounding of tax on the lines: check the "
         "tax amounts "
         "of this posting in Tarvola (log1.txt in the program folder holds the request), correct them and "
         "send it "
         "again."},
        {"stale edit sequence", "3200", "The provided edit sequence \"1234\" is out-of-date.",
         "Someone changed this record in Reckon while the link was working: run the link again, it reads the "
         "record "
         "afresh."},
        {"processor not reachable", "", "Could not start QuickBooks.",
         "Reckon could not be reached: check that Reckon is installed on this computer, that the company "
         "file is not "
         "open in single-user mode elsewhere, and that no dialog is open in Reckon; then run the link "
         "again."},
        {"anything else", "3010",
         "There was an error when converting the date value \"2026-13-01\" in the field "
         "\"TxnDate\"",
         "Reckon said: There was an error when converting the date value \"2026-13-01\" in the field "
         "\"TxnDate\" "
         "Correct the posting in Tarvola or in Reckon accordingly and send the batch again."},
    };
    // The context carries only the cost centre lookup; the calls at the end of this file pass
    // none.
    const HintContext context{&MappedCostCentre};
    // Streaming c.name into the expectation labels a failure with the row that caused it.
    for (const HintCase& c : cases)
        EXPECT_EQ(FixHint(QLatin1String(c.statusCode), QString::fromUtf8(c.message), context),
                  QString::fromUtf8(c.hint))
            << c.name;
}

// A posting the company file holds already needs nothing done; the hint
// says so instead of advising to correct and resend it.
TEST(FixHints, AnAlreadyPostedPostingNeedsNothing) {
    // An already-posted posting needs no hint drawn from a message, so this sentence takes no
    // arguments.
    EXPECT_EQ(AlreadyPostedHint(),
              QStringLiteral("Already in the company file from an earlier run: nothing needs doing."));
}

// A status code decides between messages that look alike: a 3140 text
// answered with another code is not taken for a missing account.
TEST(FixHints, TheStatusCodeMustFitToo) {
    // The message has the shape of a missing-account rejection and differs only in the status code
    // it is paired with.
    const QString message =
        QStringLiteral("There is an invalid reference to QuickBooks Account \"X\" in the Bill.");
    // No context is passed here, so no cost centre can be found, and the hint begins with the
    // generic "Map the cost centre".
    EXPECT_TRUE(FixHint(QStringLiteral("3140"), message).startsWith(QStringLiteral("Map the cost centre")));
    // The same text under code 500 matches no rule and drops to the quoted fallback.
    EXPECT_TRUE(FixHint(QStringLiteral("500"), message).startsWith(QStringLiteral("Reckon said: ")));
}

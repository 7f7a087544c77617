/*
 * Table-driven checks of the amount and journal helpers, with no package involved. FormatAmount
 * and RoundAmount fix how amounts are written and rounded. BuildJournalMemo gives each module's
 * memo from a staged row and a batch number. GetJournalValue picks and rounds each module's value
 * column.
 */
#include <gtest/gtest.h>

#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "gateway/Amounts.h"
#include "gateway/JournalPosting.h"

using namespace tarvolaqb;

TEST(FormatAmount, TwoDecimalsPointSeparatorLeadingMinus) {
    struct Case {
        double amount;
        const char* text;
    };
    // Always two decimals, no thousands separator, and a leading minus. Negative zero prints as
    // "0.00".
    for (const Case& c : {Case{25.5, "25.50"}, Case{1234.57, "1234.57"}, Case{-10, "-10.00"}, Case{0, "0.00"},
                          Case{-0.0, "0.00"}, Case{1234567.8, "1234567.80"}})
        EXPECT_EQ(FormatAmount(c.amount), QLatin1String(c.text)) << c.amount;
}

TEST(RoundAmount, HalfAwayFromZeroAfterTheNudge) {
    struct Case {
        double value;
        double rounded;
    };
    // 2.345 and 0.125 go away from zero at both signs. 2.3449999 also reaches 2.35 because of the
    // nudge, while 2.344 stays 2.34.
    for (const Case& c : {Case{2.345, 2.35}, Case{-2.345, -2.35}, Case{2.3449999, 2.35}, Case{2.344, 2.34},
                          Case{0, 0}, Case{0.125, 0.13}, Case{-0.125, -0.13}, Case{1234.567, 1234.57}})
        EXPECT_DOUBLE_EQ(RoundAmount(c.value, 2), c.rounded) << c.value;
}

TEST(BuildJournalMemo, EveryModuleHasItsForm) {
    // One row holds every column any module's memo reads, so each case below picks only its own
    // columns.
    const StagedRow row{
        {"DEPOSITNUMBER", "D7"},     {"CUSTOMER", "Cust"},           {"PAYMENTNUMBER", "P8"},
        {"ORDERNUMBER", "O9"},       {"ASSEMBLYITEMCODE", "A1"},     {"BANKINGNUMBER", "B2"},
        {"BANKINGREFERENCE", "Ref"}, {"TRANSACTIONREFERENCE", "TR"}, {"SUPPLIER", "Supp"},
        {"INVOICEBATCHNO", "PI5C"},  {"INVOICENUMBER", "I3"},        {"INVOICECUSTOMER", "IC"}};
    struct Case {
        const char* table;
        const char* memo;
    };
    // Most forms end in a blank after the batch number. Purchase invoices give "supplier - batch"
    // with no batch number. Tables without a form return the default passed in, and a lower-case
    // table name is still matched.
    const Case cases[] = {
        {"FINANCIALAPPLYDEPOSIT", "Deposit No: D7 (Cust) Deposit Batch No: 42 "},
        {"FINANCIALCUSTDEPOSIT", "Deposit No: D7 (Cust) Deposit Batch No: 42 "},
        {"FINANCIALAPPLYPAYMENT", "Payment No: P8 (Cust) Payment Batch No: 42 "},
        {"FINANCIALCUSTPAYMENT", "Payment No: P8 (Cust) Payment Batch No: 42 "},
        {"FINANCIALASSYISSUES", "Order No: O9 (A1) Assembly Issue Batch No: 42 "},
        {"FINANCIALASSYRECEIPTS", "Order No: O9 (A1) Assembly Receipt Batch No: 42 "},
        {"FINANCIALASSYWIPVAR", "Order No: O9 (A1) Assembly Var Batch No: 42 "},
        {"FINANCIALBANKDEPOSITS", "Bank Deposit: B2 (Ref) Banking Batch No: 42 "},
        {"FINANCIALINVENTORY", "Source: TR Inventory Batch No: 42 "},
        {"FINANCIALJOBISSUES", "Order No: O9 (Cust) Job Issue Batch No: 42 "},
        {"FINANCIALJOBWIPVAR", "Order No: O9 (Cust) Job Var Batch No: 42 "},
        {"FINANCIALPURCHASEINVOICES", "Supp - PI5C"},
        {"FINANCIALPURCHASERECEIPTS", "Order No: O9 (Supp) Purchase Receipt Batch No: 42 "},
        {"FINANCIALPURCHASEVAR", "Order No: O9 (Supp) Purchase Var Batch No: 42 "},
        {"FINANCIALSALESCOSTS", "Invoice No: I3 (IC) COGS Batch No: 42 "},
        {"FINANCIALSALESFREIGHT", "Invoice No: I3 (IC) Freight Batch No: 42 "},
        {"financialsalesinvoices", "Invoice No: I3 (IC) Income Batch No: 42 "},
        {"FINANCIALSALESISSUES", "Order No: O9 (Cust) Sales Issue Batch No: 42 "},
        {"FINANCIALSUPPLIERS", "unchanged"},
        {"CREDITTERMS", "unchanged"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            BuildJournalMemo(QLatin1String(c.table), QStringLiteral("42"), row, QStringLiteral("unchanged")),
            QLatin1String(c.memo));
    // Called without a default and with an empty row: the missing column reads as empty text.
    EXPECT_EQ(BuildJournalMemo(QStringLiteral("FINANCIALINVENTORY"), QStringLiteral("1"), StagedRow{}),
              "Source:  Inventory Batch No: 1 ")
        << "a null column reads as empty text";
}

TEST(GetJournalValue, TheModulesValueFieldRounded) {
    // 10.005 rounds to 10.01 and -3.333 to -3.33. Deposit and freight read FINANCIALVALUE,
    // inventory reads FINANCIALCOST, and sales invoices read FINANCIALINCOME.
    const StagedRow row{{"FINANCIALVALUE", 10.005}, {"FINANCIALCOST", -3.333}, {"FINANCIALINCOME", 100.0}};
    struct Case {
        const char* table;
        double value;
    };
    // A table without a value column, or an unknown table, gives 0.
    for (const Case& c : {Case{"FINANCIALCUSTDEPOSIT", 10.01}, Case{"FINANCIALINVENTORY", -3.33},
                          Case{"FINANCIALSALESINVOICES", 100.0}, Case{"FINANCIALSALESFREIGHT", 10.01},
                          Case{"FINANCIALSUPPLIERS", 0}, Case{"NOSUCHTABLE", 0}})
        EXPECT_DOUBLE_EQ(GetJournalValue(QLatin1String(c.table), row), c.value) << c.table;
}

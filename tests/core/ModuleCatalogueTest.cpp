/*
 * Tests the module lookups by table name: the index, key field, caption, value field, posting kind
 * and posting identity fields, the empty results for names that are not modules, and how many
 * modules the catalogue holds.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/ModuleCatalogue.h"

using namespace tarvolaqb;

TEST(ModuleCatalogue, LookupsIgnoreCaseAndRefuseNonModules) {
    // Lookups ignore letter case; these indexes pin the table order, with FINANCIALAPPLYDEPOSIT
    // first and FINANCIALSUPPLIERS last among the 19.
    EXPECT_EQ(ModuleIndex("financialsuppliers"), 18);
    EXPECT_EQ(ModuleIndex("FINANCIALAPPLYDEPOSIT"), 0);
    EXPECT_EQ(ModuleIndex("FinancialPurchaseInvoices"), 11);
    // Names that look like module tables, and the empty name, give -1, empty strings and an empty
    // list instead of failing.
    for (const char* name : {"CREDITTERMS", "FINANCIALHISTORY", ""}) {
        EXPECT_EQ(ModuleIndex(name), -1) << name;
        EXPECT_EQ(ModuleKeyField(name), "") << name;
        EXPECT_EQ(ModuleCaption(name), "") << name;
        EXPECT_TRUE(ModulePostingFields(name).isEmpty()) << name;
    }
}

TEST(ModuleCatalogue, KeyFieldsCaptionsValuesAndKinds) {
    for (const char* name : {"FINANCIALASSYISSUES", "FINANCIALJOBWIPVAR", "FINANCIALSALESISSUES"}) {
        EXPECT_EQ(ModuleKeyField(name), "ORDERNUMBER") << name;
    }
    for (const char* name : {"FINANCIALSALESCOSTS", "FINANCIALSALESFREIGHT", "FINANCIALSALESINVOICES"}) {
        EXPECT_EQ(ModuleKeyField(name), "INVOICENUMBER") << name;
    }
    EXPECT_EQ(ModuleCaption("FINANCIALCUSTDEPOSIT"), "Customer Deposits");
    EXPECT_EQ(ModuleCaption("financialassywipvar"), "Assembly WIP Variance");
    EXPECT_EQ(ModuleValueField("FINANCIALSALESINVOICES"), "FINANCIALINCOME");
    EXPECT_EQ(ModuleValueField("FINANCIALSALESFREIGHT"), "FINANCIALVALUE");
    // The supplier module has no value field, so the lookup gives an empty string.
    EXPECT_EQ(ModuleValueField("FINANCIALSUPPLIERS"), "");
    EXPECT_EQ(ModulePostingKind("FINANCIALPURCHASEINVOICES"), PostingKind::BillOrVendorCredit);
    EXPECT_EQ(ModulePostingKind("FINANCIALSUPPLIERS"), PostingKind::Vendor);

    // Counts journal-entry modules and collects the distinct table names from the whole list.
    int journals = 0;
    std::set<std::string> names;
    for (const ModuleInfo& module : Modules()) {
        journals += module.kind == PostingKind::JournalEntry;
        names.insert(module.tableName);
    }
    // 17 journal modules plus the vendor and bill modules checked above make the 19 distinct
    // names.
    EXPECT_EQ(journals, 17);
    EXPECT_EQ(names.size(), 19u);
}

TEST(ModuleCatalogue, PostingIdentity) {
    // The order of the fields matters, for example invoice number, then date, then tax code.
    EXPECT_EQ(ModulePostingFields("FINANCIALSUPPLIERS"), QStringList({"SUPPLIER"}));
    EXPECT_EQ(ModulePostingFields("FINANCIALPURCHASEINVOICES"), QStringList({"INVOICEBATCHNO"}));
    EXPECT_EQ(ModulePostingFields("FINANCIALINVENTORY"),
              QStringList({"TRANSACTIONREFERENCE", "TRANSACTIONDATE"}));
    EXPECT_EQ(ModulePostingFields("financialsalesinvoices"),
              QStringList({"INVOICENUMBER", "TRANSACTIONDATE", "TAXCODE"}));
}

#include <gtest/gtest.h>

#include <QHash>
#include <map>

#include "preflight/FindingText.h"
#include "preflight/PreflightCheck.h"

using namespace tarvolaqb;

namespace {

const QString kInventory = QStringLiteral("FINANCIALINVENTORY");
const QString kSalesInvoices = QStringLiteral("FINANCIALSALESINVOICES");
const QString kInvoices = QStringLiteral("FINANCIALPURCHASEINVOICES");

// Mappings as plain tables: cost centre -> {account, type, class}, tax code ->
// {code, item}, credit term -> terms.
struct Mappings : MappingLookups {
    QHash<QString, QStringList> accounts;
    QHash<QString, QStringList> taxCodes;
    QHash<QString, QString> terms;

    QString GetAccountCode(const QString& c) const override { return accounts.value(c).value(0); }
    QString GetAccountClass(const QString& c) const override { return accounts.value(c).value(2); }
    QString GetAccountType(const QString& name) const override {
        for (const QStringList& row : accounts)
            if (row.value(0) == name) return row.value(1);
        return {};
    }
    QString GetTaxCode(const QString& c) const override { return taxCodes.value(c).value(0); }
    QString GetSalesTaxItem(const QString& c) const override { return taxCodes.value(c).value(1); }
    QString GetTermsCode(const QString& c) const override { return terms.value(c); }
};

// Lists held in memory, counting how often each is asked for.
struct Lists : CompanyListSource {
    std::map<ReckonList, CompanyList> lists;
    std::map<ReckonList, int> asked;
    const CompanyList& List(ReckonList which) override {
        ++asked[which];
        return lists[which];
    }
};

CodeUse Use(CodeKind kind, const QString& code, const QString& module, int rows, double amount) {
    return {kind, code, {module, rows, amount}};
}

QStringList Summary(const QList<PreflightFinding>& findings) {
    QStringList lines;
    for (const PreflightFinding& f : findings)
        lines.append(f.what + QStringLiteral(" @ ") + PreflightWhere(f.uses));
    return lines;
}

struct PreflightCheckTest : ::testing::Test {
    void SetUp() override {
        mappings.accounts = {{"1200", {"Trade Debtors", "AccountsReceivable", ""}},
                             {"2100", {"Trade Creditors", "AccountsPayable", ""}},
                             {"1300", {"Inventory", "OtherCurrentAsset", "Branch"}},
                             {"5000", {"Cost of Sales", "CostOfGoodsSold", ""}}};
        for (const char* name : {"Trade Debtors", "Trade Creditors", "Inventory", "Cost of Sales"})
            lists.lists[ReckonList::Account].Add(QLatin1String(name), true);
        lists.lists[ReckonList::Customer].Add(kLinkCustomer, true);
    }
    QList<PreflightFinding> Check(const QList<CodeUse>& uses, bool useClass = false) {
        return CheckBatch(uses, mappings, lists, {useClass});
    }
    Mappings mappings;
    Lists lists;
};

}  // namespace

// A code used in several modules and on both sides is one finding, its uses
// merged per module and listed in the order the batch uses them; codes
// compare without regard to letter case.
TEST_F(PreflightCheckTest, OneFindingPerCodeWithItsUsesMergedPerModule) {
    const QList<PreflightFinding> findings = Check({
        Use(CodeKind::CostCentre, "7777", kInventory, 2, 30),
        Use(CodeKind::CostCentre, "1300", kInventory, 3, 40),
        Use(CodeKind::CostCentre, "7777", kSalesInvoices, 1, 5.5),
        Use(CodeKind::CostCentre, "7777", kInventory, 1, 10),  // the credit side
    });
    EXPECT_EQ(Summary(findings),
              QStringList{QStringLiteral("Cost centre \"7777\": no Reckon account is mapped to it @ "
                                         "Inventory: 3 rows, 40.00; Sales Invoices: 1 row, 5.50")});
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(findings[0].problem, FindingCode::NotMapped);
}

// Missing and inactive names, and a list that cannot be read: reported once,
// its names not judged.
TEST_F(PreflightCheckTest, InactiveMissingAndUnreadable) {
    lists.lists[ReckonList::Account] = CompanyList();  // no "Cost of Sales"
    lists.lists[ReckonList::Account].Add(QStringLiteral("Inventory"), false);
    lists.lists[ReckonList::Account].Add(QStringLiteral("trade debtors"), true);
    EXPECT_EQ(Summary(Check({Use(CodeKind::CostCentre, "1300", kInventory, 1, 1),
                             Use(CodeKind::CostCentre, "5000", kInventory, 1, 1),
                             Use(CodeKind::CostCentre, "1200", kInventory, 1, 1)})),
              (QStringList{
                  QStringLiteral("Cost centre \"1300\": the account \"Inventory\" is inactive in the company "
                                 "file @ Inventory: 1 row, 1.00"),
                  QStringLiteral("Cost centre \"5000\": the account \"Cost of Sales\" does not exist in the "
                                 "company file @ Inventory: 1 row, 1.00")}));

    lists.lists[ReckonList::Account].SetUnreadable(QStringLiteral("Reckon is busy"));
    const QList<PreflightFinding> findings = Check({Use(CodeKind::CostCentre, "1300", kInventory, 1, 1),
                                                    Use(CodeKind::CostCentre, "5000", kInventory, 1, 1)});
    EXPECT_EQ(
        Summary(findings),
        QStringList{QStringLiteral("The company file's account list could not be read: Reckon is busy @ ")});
    EXPECT_EQ(findings.value(0).kind, CodeKind::ReckonList);
}

// Bills carry the mapped tax code, sales journals its sales tax item: one
// tax code used by both is judged in both roles, each with its own uses.
TEST_F(PreflightCheckTest, TaxCodeJudgedForBillsAndForSales) {
    lists.lists[ReckonList::SalesTaxCode].Add(QStringLiteral("GST"), true);
    lists.lists[ReckonList::SalesTaxItem].Add(QStringLiteral("GST"), true);
    const QList<CodeUse> uses{Use(CodeKind::TaxCode, "S", kInvoices, 2, 100),
                              Use(CodeKind::TaxCode, "S", kSalesInvoices, 1, 50)};
    const struct {
        const char* name;
        QStringList mapping;
        QStringList expected;
    } cases[] = {
        {"sound", {"GST", "GST"}, {}},
        {"unmapped",
         {},
         {"Tax code \"S\": no Reckon tax code is mapped to it @ Purchase Invoices: 2 rows, 100.00; "
          "Sales Invoices: 1 row, 50.00"}},
        {"no item",
         {"GST", ""},
         {"Tax code \"S\": its mapping to \"GST\" names no sales tax item, so its tax cannot "
          "be posted @ Sales Invoices: 1 row, 50.00"}},
        {"both gone",
         {"OLD", "OLDITEM"},
         {"Tax code \"S\": the tax code \"OLD\" does not exist in the company file @ Purchase Invoices: 2 "
          "rows, 100.00",
          "Tax code \"S\": the sales tax item \"OLDITEM\" does not exist in the company file @ Sales "
          "Invoices: 1 row, "
          "50.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mappings.taxCodes.clear();
        if (!c.mapping.isEmpty()) mappings.taxCodes.insert(QStringLiteral("S"), c.mapping);
        EXPECT_EQ(Summary(Check(uses)), c.expected);
    }
}

// The vendor "TarvolaAP" matters only when a journal line lands on a payables
// account (bills name their own vendor); the customer "Tarvola" always.
// Lists no code needs are never asked for.
TEST_F(PreflightCheckTest, LinkNamesAndListsAskedOnlyWhenNeeded) {
    lists.lists[ReckonList::Customer] = CompanyList();
    EXPECT_EQ(
        Summary(Check({Use(CodeKind::CostCentre, "2100", kInvoices, 1, 9),
                       Use(CodeKind::CostCentre, "1200", kSalesInvoices, 1, 8)})),
        QStringList{QStringLiteral("Customer \"Tarvola\": it does not exist in the company file @ Sales "
                                   "Invoices: 1 row, 8.00")});
    EXPECT_EQ(lists.asked.count(ReckonList::Vendor), 0u);
    EXPECT_EQ(lists.asked.count(ReckonList::Class), 0u);  // classes are not posted

    lists.lists[ReckonList::Customer].Add(kLinkCustomer, true);
    EXPECT_EQ(Summary(Check({Use(CodeKind::CostCentre, "2100", kInventory, 1, 7)}, true)),
              (QStringList{
                  QStringLiteral("Vendor \"TarvolaAP\": it does not exist in the company file @ Inventory: "
                                 "1 row, 7.00")}));
    // With classes posted, the class of 1300 ("Branch") must exist too.
    EXPECT_EQ(
        Summary(Check({Use(CodeKind::CostCentre, "1300", kInventory, 1, 7)}, true)),
        QStringList{QStringLiteral("Class \"Branch\": it does not exist in the company file @ Inventory: 1 "
                                   "row, 7.00")});
}

// Supplier names over the package's 41 characters; terms mapped to nothing.
TEST_F(PreflightCheckTest, LongSupplierNamesAndUnmappedTerms) {
    lists.lists[ReckonList::Terms].Add(QStringLiteral("Net 30"), true);
    mappings.terms.insert(QStringLiteral("30DAYS"), QStringLiteral("Net 30"));
    const QString fortyOne(41, QLatin1Char('a'));
    const QString fortyTwo(42, QLatin1Char('b'));
    EXPECT_EQ(Summary(Check({Use(CodeKind::Supplier, fortyOne, kInvoices, 1, 1),
                             Use(CodeKind::Supplier, fortyTwo, kInvoices, 1, 1),
                             Use(CodeKind::Terms, "30DAYS", kInvoices, 1, 1),
                             Use(CodeKind::Terms, "EOM", kInvoices, 1, 1)})),
              (QStringList{
                  QStringLiteral("Supplier \"%1\": the name has 42 characters; Reckon takes at most 41 @ "
                                 "Purchase Invoices: 1 row, 1.00")
                      .arg(fortyTwo),
                  QStringLiteral("Credit term \"EOM\": no Reckon terms are mapped to it @ Purchase Invoices: "
                                 "1 row, 1.00")}));
}

// A supplier credit whose lines carry GST, while supplier credits go without
// it ("Reckon 2015 R2 and later" clear): a finding of its own that says how
// much GST will not reach Reckon and names the setting as the page shows it.
// With the box set the credit carries its GST and nothing is found.
TEST_F(PreflightCheckTest, ASupplierCreditsGstThatWillNotReachReckon) {
    const QList<CodeUse> uses{Use(CodeKind::SupplierCredit, "PI2002C", kInvoices, 1, -12)};
    const QList<PreflightFinding> findings = CheckBatch(uses, mappings, lists, {false, false});
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(
        findings[0].what,
        QStringLiteral("12.00 GST on PI2002C will not reach Reckon: \"Reckon 2015 R2 and later\" is clear "
                       "on Configuration Settings, so supplier credits are sent without GST"));
    EXPECT_EQ(
        findings[0].action,
        QStringLiteral("If your Reckon is 2015 R2 or later, tick \"Reckon 2015 R2 and later\" on "
                       "Configuration Settings before posting; otherwise add the GST to PI2002C in Reckon "
                       "once it is posted."));
    EXPECT_TRUE(CheckBatch(uses, mappings, lists, {false, true}).isEmpty());
}

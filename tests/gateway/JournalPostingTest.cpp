/*
 * Posts journals to the sandbox company and reads back what the package stored. The fixture maps
 * cost-centre codes to package accounts, some with a class, and maps tax code G to GST. Each test
 * starts a journal, adds debit and credit lines from staged rows through the account mapping and
 * GetJournalValue, sends it with PostRecord, and compares the stored entry's lines as flattened by
 * StoredLines. Further tests cover a journal with no lines, an unbalanced one, looking up existing
 * journal ids in chunks, a failed lookup, and every list query the link makes.
 */
#include "SandboxGateway.h"
#include "gateway/ExistingIds.h"

using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

namespace {

// A journal line as stored: account|amount|tax|entity|class|tax item.
QStringList StoredLines(pugi::xml_node journal, const char* side) {
    // One string per line element named by side. A missing element leaves an empty field, so
    // "Trade Debtors|115.00||Tarvola||" has no tax amount, class or tax item.
    QStringList lines;
    for (pugi::xml_node line : journal.children(side))
        lines.append(QStringList{At(line, {"AccountRef", "FullName"}), At(line, {"Amount"}),
                                 At(line, {"TaxAmount"}), At(line, {"EntityRef", "FullName"}),
                                 At(line, {"ClassRef", "FullName"}),
                                 At(line, {"ItemSalesTaxRef", "FullName"})}
                         .join(QLatin1Char('|')));
    return lines;
}

}  // namespace

class JournalPostingTest : public SandboxGateway {
protected:
    void SetUp() override {
        SandboxGateway::SetUp();
        // 4010 and 1300 carry a class (Branch, Head Office); the others have none. The test at 391
        // writes tax code "g" and still stores GST.
        mappings.MapAccount(QStringLiteral("1200"), QStringLiteral("Trade Debtors"),
                            QStringLiteral("AccountsReceivable"));
        mappings.MapAccount(QStringLiteral("2100"), QStringLiteral("Trade Creditors"),
                            QStringLiteral("AccountsPayable"));
        mappings.MapAccount(QStringLiteral("4010"), QStringLiteral("Sales:Retail"), QStringLiteral("Income"),
                            QStringLiteral("Branch"));
        mappings.MapAccount(QStringLiteral("4100"), QStringLiteral("Freight Income"),
                            QStringLiteral("Income"));
        mappings.MapAccount(QStringLiteral("1300"), QStringLiteral("Inventory"),
                            QStringLiteral("OtherCurrentAsset"), QStringLiteral("Head Office"));
        mappings.taxItems.insert(QStringLiteral("G"), QStringLiteral("GST"));
    }

    JournalPosting& Journals() { return gateway->Journals(); }

    // Adds a line from a row the way the posting flow does.
    void Line(bool debit, const QString& table, const StagedRow& row,
              const QString& memo = QStringLiteral("memo")) {
        // The side decides which cost-centre column is read. Its code is mapped to the account,
        // and both are passed on.
        const QString costCentre =
            row.Text(debit ? QStringLiteral("DEBITCOSTCENTRECODE") : QStringLiteral("CREDITCOSTCENTRECODE"));
        const QString account = mappings.GetAccountCode(costCentre);
        // GetJournalValue picks the value column that belongs to this table and rounds it, as
        // JournalValuesTest shows.
        const double amount = GetJournalValue(table, row);
        if (debit)
            Journals().AddJournalDebitLine(costCentre, account, table, amount, memo, row);
        else
            Journals().AddJournalCreditLine(costCentre, account, table, amount, memo, row);
    }

    // The row is empty: the journal already built in the request document is what gets sent.
    PostResult Post(const QString& table) { return gateway->PostRecord(table, StagedRow{}); }
};

TEST_F(JournalPostingTest, TaxedSaleIsPostedGrossOnTheReceivableAndNetWithTaxOnIncome) {
    // With these options the credit line stores its account's class (Branch). In the test at 429,
    // without them, no class is stored.
    gateway->SetPostingOptions({true, false});
    const QString table = QStringLiteral("FINANCIALSALESINVOICES");
    Journals().StartJournal(QStringLiteral("2021-03-07"), QStringLiteral("Tarvola"));
    Line(true, table,
         {{"DEBITCOSTCENTRECODE", "1200"},
          {"FINANCIALINCOME", 100.0},
          {"FINANCIALTAX", 15.0},
          {"TAXCODE", "G"}});
    Line(false, table,
         {{"CREDITCOSTCENTRECODE", "4010"},
          {"FINANCIALINCOME", 100.0},
          {"FINANCIALTAX", -15.0},
          {"TAXCODE", "g"}});
    // Debit 100 income plus 15 tax goes to the receivable as 115.00 gross, with the link's entity
    // Tarvola. The credit of 100 net carries tax 15, taken from -15, and the GST item.
    const PostResult sent = Post(table);
    ASSERT_TRUE(sent.ok) << sent.message.toStdString();

    const pugi::xml_node journal = StoredTxn(QStringLiteral("JournalEntry"), sent.value);
    ASSERT_TRUE(journal) << "the TxnID read back names the stored entry";
    EXPECT_EQ(At(journal, {"RefNumber"}), "Tarvola");
    EXPECT_EQ(StoredLines(journal, "JournalDebitLine"), QStringList{"Trade Debtors|115.00||Tarvola||"});
    EXPECT_EQ(StoredLines(journal, "JournalCreditLine"), QStringList{"Sales:Retail|100.00|15.00||Branch|GST"})
        << "a negative tax counts as positive";
}

TEST_F(JournalPostingTest, FreightDebitRowWithoutTaxCodeNamesNoTaxItem) {
    const QString table = QStringLiteral("FINANCIALSALESFREIGHT");
    Journals().StartJournal(QStringLiteral("2021-03-07"), QStringLiteral("Tarvola"));
    // A debit row with tax but no TAXCODE writes a TaxAmount of 2.00 and no ItemSalesTaxRef.
    Line(true, table, {{"DEBITCOSTCENTRECODE", "1300"}, {"FINANCIALVALUE", 20.0}, {"FINANCIALTAX", 2.0}});
    const QString request = gateway->Channel().XMLDoc().Text();
    EXPECT_TRUE(request.contains(QLatin1String("<TaxAmount>2.00</TaxAmount>")));
    EXPECT_FALSE(request.contains(QLatin1String("ItemSalesTaxRef")));

    // A new StartJournal begins again. The entry stored at 424 holds only this second journal's
    // lines.
    Journals().StartJournal(QStringLiteral("2021-03-07"), QStringLiteral("Tarvola"));
    Line(true, table, {{"DEBITCOSTCENTRECODE", "1200"}, {"FINANCIALVALUE", 20.0}, {"FINANCIALTAX", 2.0}});
    Line(false, table,
         {{"CREDITCOSTCENTRECODE", "4100"},
          {"FINANCIALVALUE", 20.0},
          {"FINANCIALTAX", 2.0},
          {"TAXCODE", "G"}});
    const PostResult sent = Post(table);
    ASSERT_TRUE(sent.ok) << sent.message.toStdString();
    const pugi::xml_node journal = StoredTxn(QStringLiteral("JournalEntry"), sent.value);
    // Receivable debit 20 + 2 = 22.00 gross. The freight credit is 20.00 with 2.00 tax and GST,
    // and no class because 4100 is mapped without one.
    EXPECT_EQ(StoredLines(journal, "JournalDebitLine"), QStringList{"Trade Debtors|22.00||Tarvola||"});
    EXPECT_EQ(StoredLines(journal, "JournalCreditLine"), QStringList{"Freight Income|20.00|2.00|||GST"});
}

TEST_F(JournalPostingTest, UntaxedModulesCarryNoTaxAndPayablesNameTheLinkVendor) {
    const QString table = QStringLiteral("FINANCIALPURCHASERECEIPTS");
    Journals().StartJournal(QStringLiteral("2021-03-09"), QStringLiteral("Tarvola"));
    // For this table 50.004 rounds to 50.00 and the tax and tax code are dropped. The
    // 5000-character memo is stored as 4095 characters.
    Line(
        true, table,
        {{"DEBITCOSTCENTRECODE", "1300"}, {"FINANCIALCOST", 50.004}, {"FINANCIALTAX", 5.0}, {"TAXCODE", "G"}},
        QString(5000, QLatin1Char('m')));
    Line(
        false, table,
        {{"CREDITCOSTCENTRECODE", "2100"}, {"FINANCIALCOST", 50.0}, {"FINANCIALTAX", 5.0}, {"TAXCODE", "G"}});
    const PostResult sent = Post(table);
    ASSERT_TRUE(sent.ok) << sent.message.toStdString();
    const pugi::xml_node journal = StoredTxn(QStringLiteral("JournalEntry"), sent.value);
    EXPECT_EQ(StoredLines(journal, "JournalDebitLine"), QStringList{"Inventory|50.00||||"})
        << "no class while UseClass is off";
    // A payables credit names TarvolaAP as its entity, where the receivable debit above named
    // Tarvola.
    EXPECT_EQ(StoredLines(journal, "JournalCreditLine"), QStringList{"Trade Creditors|50.00||TarvolaAP||"});
    EXPECT_EQ(At(journal, {"JournalDebitLine", "Memo"}).size(), 4095);
}

TEST_F(JournalPostingTest, JournalWithoutLinesIsNotSentAndYieldsCutover) {
    Journals().StartJournal(QStringLiteral("2021-03-07"), QStringLiteral("Tarvola"));
    const qint32 counter = gateway->Channel().RequestCounter();
    // With no lines, the post succeeds as before cutover with no TxnID. The processor is not
    // called and the request counter does not move.
    const PostResult result = Post(QStringLiteral("FINANCIALINVENTORY"));
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.beforeCutover);
    EXPECT_TRUE(result.value.isEmpty());
    EXPECT_TRUE(processor.calls.isEmpty());
    EXPECT_EQ(gateway->Channel().RequestCounter(), counter);
}

TEST_F(JournalPostingTest, UnbalancedJournalIsRejectedWithThePackagesText) {
    const QString table = QStringLiteral("FINANCIALINVENTORY");
    Journals().StartJournal(QStringLiteral("2021-03-07"), QStringLiteral("Tarvola"));
    Line(true, table, {{"DEBITCOSTCENTRECODE", "1300"}, {"FINANCIALCOST", 10.0}});
    Line(false, table, {{"CREDITCOSTCENTRECODE", "4100"}, {"FINANCIALCOST", 9.99}});
    // 10.00 against 9.99 is refused by the package. The result has no TxnID, and its message is
    // the fixed prefix followed by the package's own text.
    const PostResult sent = Post(table);
    EXPECT_FALSE(sent.ok);
    EXPECT_TRUE(sent.value.isEmpty());
    EXPECT_EQ(sent.message,
              "There was an error when saving a General Journal transaction.  Reckon error message: "
              "Transaction not in balance.");
}

// The ids are asked about at most kTxnIdsPerQuery a request; those the file
// does not hold (the package warns about them) are simply not there.
TEST_F(JournalPostingTest, ExistingJournalIdsAreAskedInChunks) {
    const QString table = QStringLiteral("FINANCIALINVENTORY");
    // Two balanced journals on different dates give two real TxnIDs.
    QStringList posted;
    for (const QString& date : {QStringLiteral("2021-03-01"), QStringLiteral("2021-03-05")}) {
        Journals().StartJournal(date, QStringLiteral("Tarvola"));
        Line(true, table, {{"DEBITCOSTCENTRECODE", "1300"}, {"FINANCIALCOST", 10.0}});
        Line(false, table, {{"CREDITCOSTCENTRECODE", "4100"}, {"FINANCIALCOST", 10.0}});
        posted.append(Post(table).value);
    }
    QStringList asked{posted.first()};
    // The first id, 2 * kTxnIdsPerQuery unknown ids, then the last id. With 100 per request, the
    // 202 ids take 3 requests.
    for (int i = 0; i < 2 * kTxnIdsPerQuery; ++i) asked.append(QStringLiteral("GONE-%1").arg(i));
    asked.append(posted.last());

    processor.calls.clear();
    Journals().LoadExistingJournalIDs(asked);
    // Only the ids the file holds are kept, in the order asked. ContainsId finds the last one in
    // lower case.
    EXPECT_EQ(Journals().ExistingJournalIds(), posted);
    EXPECT_EQ(processor.calls.size(), 3) << "202 ids, 100 a request";
    EXPECT_TRUE(ContainsId(Journals().ExistingJournalIds(), posted.last().toLower()));

    // Asking only about an unknown id yields an empty list and throws nothing.
    Journals().LoadExistingJournalIDs({QStringLiteral("GONE-1")});
    EXPECT_EQ(Journals().ExistingJournalIds(), QStringList());
}

// A check that fails must stop the run rather than let every posting look new.
TEST_F(JournalPostingTest, AFailedCheckIsAnError) {
    // With no processor, the lookup throws LinkError instead of returning an empty list.
    gateway->SetRequestProcessor(nullptr);
    EXPECT_THROW(Journals().LoadExistingJournalIDs({QStringLiteral("1-1")}), LinkError);
}

using ListQuerySandbox = SandboxGateway;

TEST_F(ListQuerySandbox, EveryListTheLinkQueriesIsAcceptedAndTransformed) {
    struct Case {
        const char* object;
        int rows;  // in the demo company
    };
    // Row counts are those of the sandbox demo company. The three transaction lists are empty
    // because this fixture posts nothing.
    for (const Case& c : {Case{"Account", 14}, Case{"Class", 2}, Case{"Customer", 1}, Case{"Vendor", 1},
                          Case{"SalesTaxCode", 3}, Case{"StandardTerms", 2}, Case{"DateDrivenTerms", 1},
                          Case{"Bill", 0}, Case{"VendorCredit", 0}, Case{"JournalEntry", 0}}) {
        // An empty filter asks for the whole list. Each query must reach the processor and leave
        // its rows in the gateway's data set.
        gateway->Lists().RunQuery(QLatin1String(c.object), {});
        EXPECT_TRUE(gateway->Channel().LastRequestReachedProcessor()) << c.object;
        EXPECT_EQ(gateway->DataSet().RecordCount(), c.rows) << c.object;
    }
    gateway->Lists().RunQuery(QStringLiteral("SalesTaxCode"), QStringLiteral("FullName=GST"));
    EXPECT_EQ(gateway->DataSet().FieldText(QStringLiteral("ItemSalesTaxRef_FullName")), "GST");
    EXPECT_EQ(gateway->DataSet().FieldText(QStringLiteral("ItemPurchaseTaxRef_FullName")), "NCI");
    gateway->Lists().RunQuery(QStringLiteral("Account"), QStringLiteral("FullName=Sales:Retail"));
    // Filtered by full name, the account "Sales:Retail" gives FullName2 "Sales" and its type
    // Income.
    EXPECT_EQ(gateway->DataSet().FieldText(QStringLiteral("FullName2")), "Sales");
    EXPECT_EQ(gateway->DataSet().FieldText(QStringLiteral("AccountType")), "Income");
}

/*
 * Tests CodeMappings, which holds three editable TextTables (accounts, tax codes, terms), saves
 * each one as a file in the program folder, and answers lookups through MappingLookups. It also
 * takes over lookup files from a pending folder and can seed account rows from the cost-centre
 * lookup. Each test gets two fresh temporary folders, and the fixture's mappings loads its files
 * from the program folder in SetUp. Rows go in through Append, SetEditValue and Post. A second
 * CodeMappings on the same folder reads back what was written. When Post refuses a row it throws
 * LinkError, and the table stays in edit with its file untouched.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestFiles.h"
#include "core/LinkError.h"
#include "settings/CodeMappings.h"

using namespace tarvolaqb;

namespace {

// Sets values by position against Columns(), so the list must follow the table's column order. If
// Post throws, the exception leaves this helper and the row stays in edit.
void AddRow(TextTable& table, const QStringList& values) {
    table.Append();
    for (int i = 0; i < values.size(); ++i) table.SetEditValue(table.Columns()[i].name, values[i]);
    table.Post();
}

// Collects one column over every row in the table's own order. The tests show that order is sorted
// by code.
QStringList Column(const TextTable& table, int column) {
    QStringList values;
    for (int row = 0; row < table.RowCount(); ++row) values.append(table.Value(row, column));
    return values;
}

class Mappings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid() && pending.isValid());
        mappings.LoadMappingFiles();
    }
    QString InProgram(const QString& name) const { return QDir(program.path()).filePath(name); }
    QString InPending(const QString& name) const { return QDir(pending.path()).filePath(name); }

    QTemporaryDir program, pending;
    // Members are built in declaration order, so program already exists when its path is passed
    // here.
    CodeMappings mappings{program.path()};
};

}  // namespace

TEST_F(Mappings, LookupsIgnoreCaseTakeTheFirstRowAndGiveEmptyWhenUnmapped) {
    AddRow(mappings.Accounts(), {"SALES", "Income:Sales", "Income", "Retail"});
    // This differs from "SALES" only in case. The cases below show that lookups answer from the
    // first of the two rows.
    AddRow(mappings.Accounts(), {"sales", "Income:Other", "Income", "Other"});
    AddRow(mappings.Accounts(), {"AP", "Trade Creditors", "AccountsPayable", ""});
    AddRow(mappings.Accounts(), {"AR", "Trade Debtors", "AccountsReceivable", ""});
    AddRow(mappings.Accounts(), {"BANK", "Cheque Account", "Bank", ""});
    AddRow(mappings.TaxCodes(), {"GST", "G", "GST on Sales"});
    AddRow(mappings.TaxCodes(), {"gst", "X", "Other"});
    AddRow(mappings.Terms(), {"30DAYS", "Net 30"});
    // Binding through the MappingLookups interface shows that the answers come from that view of
    // the tables.
    const MappingLookups& lookups = mappings;

    struct Case {
        const char* name;
        QString got;
        QString expected;
    };
    // GetAccountType is looked up by the mapped name in the QBCode column, not by code, and case
    // is ignored there too.
    const Case cases[] = {
        {"accountByOtherCase", lookups.GetAccountCode("Sales"), "Income:Sales"},
        {"classOfFirstRow", lookups.GetAccountClass("sAlEs"), "Retail"},
        {"accountUnmapped", lookups.GetAccountCode("NOPE"), ""},
        {"classUnmapped", lookups.GetAccountClass(""), ""},
        {"typeByName", lookups.GetAccountType("trade creditors"), "AccountsPayable"},
        {"typeUnmapped", lookups.GetAccountType("Income:Nothing"), ""},
        {"taxCodeFirstRow", lookups.GetTaxCode("Gst"), "G"},
        {"salesTaxItem", lookups.GetSalesTaxItem("GST"), "GST on Sales"},
        {"taxCodeUnmapped", lookups.GetTaxCode("FRE"), ""},
        {"terms", lookups.GetTermsCode("30days"), "Net 30"},
        {"termsUnmapped", lookups.GetTermsCode("60DAYS"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

    // Only the rows typed AccountsPayable or AccountsReceivable answer true. The Bank row and a
    // name that is not mapped both answer false.
    EXPECT_TRUE(lookups.IsAPARAccount("Trade Creditors"));
    EXPECT_TRUE(lookups.IsAPARAccount("TRADE DEBTORS"));
    EXPECT_FALSE(lookups.IsAPARAccount("Cheque Account"));
    EXPECT_FALSE(lookups.IsAPARAccount("Unknown"));

    // the answers follow later changes of the table
    mappings.Accounts().SetCurrentRow(0);
    mappings.Accounts().Delete();
    EXPECT_EQ(lookups.GetAccountCode("SALES"),
              "Income:Sales");  // sorted: "AP", "AR", "BANK", "SALES", "sales"
    // No SetCurrentRow is called, so Edit works on the current row. Terms holds a single row here.
    mappings.Terms().Edit();
    mappings.Terms().SetEditValue("QBCode", "Net 31");
    mappings.Terms().Post();
    EXPECT_EQ(lookups.GetTermsCode("30DAYS"), "Net 31");
}

// The rows were added as ZED then ALPHA, and the reread file holds them sorted. This shows that
// each Post wrote the whole table in sorted order.
TEST_F(Mappings, EveryPostAndDeleteRewritesTheFileThatLoadsBack) {
    AddRow(mappings.Accounts(), {"ZED", "Expenses:Z", "Expense", "Class A"});
    AddRow(mappings.Accounts(), {"ALPHA", "Expenses:A", "Expense", ""});
    AddRow(mappings.Terms(), {"7DAYS", "Net 7"});

    CodeMappings reread(program.path());
    reread.LoadMappingFiles();
    EXPECT_EQ(Column(reread.Accounts(), 0), (QStringList{"ALPHA", "ZED"}));
    EXPECT_EQ(reread.Accounts().Value(1, QStringLiteral("AccountClass")), QStringLiteral("Class A"));
    EXPECT_EQ(reread.GetTermsCode("7days"), "Net 7");
    EXPECT_FALSE(QFile::exists(InProgram("taxmap.cfg")));  // never changed, never written

    // After sorting, row 1 is ZED.
    mappings.Accounts().SetCurrentRow(1);
    mappings.Accounts().Delete();
    // Loading again into the same reread object replaces its earlier rows; the count drops to one
    // instead of growing.
    reread.LoadMappingFiles();
    EXPECT_EQ(Column(reread.Accounts(), 0), (QStringList{"ALPHA"}));
}

TEST_F(Mappings, ATaxCodeOfFourCharactersIsRefusedAndTheFileStaysAsItWas) {
    AddRow(mappings.TaxCodes(), {"GST", "G", "GST"});
    // Bytes taken after the one accepted row. The refused posts are compared against these.
    const QByteArray before = ReadBytes(InProgram("taxmap.cfg"));

    struct Case {
        const char* code;
        bool accepted;
    };
    // Codes of four or five characters are refused and three are accepted. ABC comes last, so each
    // refused case still finds the original "G".
    for (const Case& c : {Case{"GSTX", false}, Case{"FREE5", false}, Case{"ABC", true}}) {
        TextTable& table = mappings.TaxCodes();
        table.SetCurrentRow(0);
        table.Edit();
        table.SetEditValue("QBCode", c.code);
        if (c.accepted) {
            table.Post();
            EXPECT_EQ(mappings.GetTaxCode("GST"), QString::fromLatin1(c.code));
            continue;
        }
        try {
            table.Post();
            ADD_FAILURE() << c.code << " was accepted";
        } catch (const LinkError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Reckon will not accept a Tax Code longer than 3 characters "
                                     "when importing, please select another"));
        }
        // A refused Post leaves the table in Edit, the file byte-for-byte as before, and the
        // lookup still answering the saved value.
        EXPECT_EQ(table.State(), TableState::Edit) << c.code;
        EXPECT_EQ(ReadBytes(InProgram("taxmap.cfg")), before) << c.code;
        EXPECT_EQ(mappings.GetTaxCode("GST"), QStringLiteral("G"));
        // Cancel drops the refused edit, so the next case starts from a browsing table.
        table.Cancel();
    }
}

// A row without its Tarvola code (a new one, or a saved one whose code was
// cleared) is not saved in any of the three mappings: the row stays in edit,
// the file and the rows already saved stay as they were.
TEST_F(Mappings, ARowWithoutItsTarvolaCodeIsNotSaved) {
    AddRow(mappings.Accounts(), {"SALES", "Income:Sales", "Income", "Retail"});
    AddRow(mappings.TaxCodes(), {"GST", "G", "GST on Sales"});
    AddRow(mappings.Terms(), {"30DAYS", "Net 30"});
    using Pick = TextTable& (CodeMappings::*)();
    // A pointer to a CodeMappings member function picks the table. This lets one loop cover all
    // three mappings.
    struct Case {
        const char* name;
        Pick table;
        bool newRow;
        const char* code;
    };
    // An empty code and a code of only spaces both count as missing.
    const Case cases[] = {
        {"new account row", &CodeMappings::Accounts, true, ""},
        {"account code cleared", &CodeMappings::Accounts, false, "   "},
        {"new tax code row", &CodeMappings::TaxCodes, true, " "},
        {"tax code cleared", &CodeMappings::TaxCodes, false, ""},
        {"new terms row", &CodeMappings::Terms, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable& table = (mappings.*c.table)();
        const QString file = table.Name();
        const QByteArray before = ReadBytes(InProgram(file));
        const QList<QStringList> rows = table.Rows();
        if (c.newRow) {
            table.Append();
        } else {
            table.SetCurrentRow(0);
            table.Edit();
        }
        table.SetEditValue("TarvolaCode", c.code);
        table.SetEditValue("QBCode", "AB");
        try {
            table.Post();
            ADD_FAILURE() << "the row was saved";
        } catch (const LinkError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Please select a Tarvola Code for this row before saving it"));
        }
        // The state is either Insert or Edit, depending on whether the row was new or already
        // saved.
        EXPECT_NE(table.State(), TableState::Browse);
        EXPECT_EQ(ReadBytes(InProgram(file)), before);
        EXPECT_EQ(table.Rows(), rows);

        // With its code the same row is saved beside the others.
        table.SetEditValue("TarvolaCode", "NEW");
        table.Post();
        CodeMappings reread(program.path());
        reread.LoadMappingFiles();
        const TextTable& saved = (reread.*c.table)();
        EXPECT_EQ(saved.Rows(), table.Rows());
        // A new row adds one to the saved count; an edited row keeps the count the same.
        EXPECT_EQ(saved.RowCount(), rows.size() + (c.newRow ? 1 : 0));
    }
}

// Entering the Mapping page while a new account row still lacks its code
// keeps the row in edit (nothing refused, nothing seeded); the next visit
// after the row is saved seeds the missing cost centres.
TEST_F(Mappings, SeedingWaitsForAnAccountRowWithoutItsCode) {
    WriteLookup(InPending("costcentre.lup"), {"CostCentreCode", "CostCentreDescription"},
                {{"SALES", "Sales"}});
    // The pending folder is passed here with a trailing slash and elsewhere without one; both
    // forms are used.
    mappings.LoadLookupFiles(pending.path() + QStringLiteral("/"));
    mappings.Accounts().Append();
    mappings.Accounts().SetEditValue("QBCode", "Income:Other");
    // While the account row is still in Insert without its code, this call changes nothing.
    // RowCount stays 0 because the row being inserted is not counted, and no accmap.cfg is
    // written.
    mappings.AddCostCentreMappings();
    EXPECT_EQ(mappings.Accounts().State(), TableState::Insert);
    EXPECT_EQ(mappings.Accounts().RowCount(), 0);
    EXPECT_FALSE(QFile::exists(InProgram("accmap.cfg")));

    mappings.Accounts().SetEditValue("TarvolaCode", "OTHER");
    // No Post is called here. After this call the list holds OTHER together with the seeded SALES.
    mappings.AddCostCentreMappings();
    EXPECT_EQ(Column(mappings.Accounts(), 0), (QStringList{"OTHER", "SALES"}));
}

TEST_F(Mappings, LookupFilesAreTakenOverAndSeedTheAccountsOnce) {
    // The header is written in capitals, and the lookup still loads its codes into CostCentres.
    WriteLookup(InPending("costcentre.lup"), {"COSTCENTRECODE", "CostCentreDescription"},
                {{"SALES", "Sales"}, {"admin", "Admin"}, {"FREIGHT", "Freight"}});
    WriteLookup(InProgram("taxcodes.lup"), {"TaxCode", "CodeDescription"}, {{"GST", "Goods and services"}});
    // The "admin" cost centre already has this row, which differs only in case, so seeding skips
    // it.
    AddRow(mappings.Accounts(), {"Admin", "Expenses:Admin", "Expense", ""});  // already mapped, other case

    mappings.LoadLookupFiles(pending.path() + QStringLiteral("/"));
    EXPECT_TRUE(mappings.CostCentresAvailable());
    EXPECT_TRUE(mappings.TaxCodesAvailable());  // the copy of an earlier take-over
    EXPECT_FALSE(mappings.CreditTermsAvailable());
    // The pending file is moved, not copied: it is gone from pending and present in the program
    // folder.
    EXPECT_FALSE(QFile::exists(InPending("costcentre.lup")));
    EXPECT_TRUE(QFile::exists(InProgram("costcentre.lup")));
    // The rows are sorted ignoring case: admin, FREIGHT, SALES.
    EXPECT_EQ(Column(mappings.CostCentres(), 0), (QStringList{"admin", "FREIGHT", "SALES"}));
    EXPECT_EQ(mappings.TaxCodeLookup().Value(0, QStringLiteral("CodeDescription")),
              QStringLiteral("Goods and services"));

    mappings.AddCostCentreMappings();
    // The existing row keeps its own case, "Admin", and only FREIGHT and SALES are added.
    EXPECT_EQ(Column(mappings.Accounts(), 0), (QStringList{"Admin", "FREIGHT", "SALES"}));
    const QByteArray saved = ReadBytes(InProgram("accmap.cfg"));
    mappings.AddCostCentreMappings();  // entering the page again adds nothing
    EXPECT_EQ(mappings.Accounts().RowCount(), 3);
    EXPECT_EQ(ReadBytes(InProgram("accmap.cfg")), saved);

    CodeMappings reread(program.path());
    reread.LoadMappingFiles();
    EXPECT_EQ(Column(reread.Accounts(), 0), (QStringList{"Admin", "FREIGHT", "SALES"}));

    // the next apply without new files: the flags come from the kept copies
    mappings.LoadLookupFiles(pending.path());
    EXPECT_TRUE(mappings.CostCentresAvailable());
    EXPECT_FALSE(mappings.CreditTermsAvailable());
}

// Without a cost-centre lookup, seeding adds no rows and writes no file.
TEST_F(Mappings, NoSeedingWithoutTheCostCentreLookup) {
    mappings.LoadLookupFiles(pending.path());
    mappings.AddCostCentreMappings();
    EXPECT_EQ(mappings.Accounts().RowCount(), 0);
    EXPECT_FALSE(QFile::exists(InProgram("accmap.cfg")));
}

// The steps build on one another against the same mappings. Each step is followed by a fresh
// check.
TEST_F(Mappings, PreRunChecksNeedRowsAndAReckonCodeOnEachTaxCodesFirst) {
    const QString taxCodes = QStringLiteral("Please map Tax Codes before processing");
    const QString terms = QStringLiteral("Please map Terms before processing");
    struct Step {
        const char* name;
        std::function<void(CodeMappings&)> change;
        QString problem;
    };
    // Trace: with both tables empty, tax codes are reported first. A tax row with no sales-tax
    // item is enough for tax codes, so terms come next. One mapped term clears everything. A term
    // of only spaces brings terms back. A tax row with an empty code is reported again ahead of
    // terms.
    const Step steps[] = {
        {"bothEmpty", [](CodeMappings&) {}, taxCodes},
        {"taxCodeWithoutItem",
         [](CodeMappings& m) {
             AddRow(m.TaxCodes(), {"GST", "G", ""});
         },
         terms},
        {"termsMapped",
         [](CodeMappings& m) {
             AddRow(m.Terms(), {"30DAYS", "Net 30"});
         },
         QString()},
        {"blankTerm",
         [](CodeMappings& m) {
             AddRow(m.Terms(), {"COD", "   "});
         },
         terms},
        {"blankTaxCodeToo",
         [](CodeMappings& m) {
             AddRow(m.TaxCodes(), {"FRE", "", ""});
         },
         taxCodes},
    };
    for (const Step& step : steps) {
        step.change(mappings);
        EXPECT_EQ(mappings.PreRunMappingProblem(), step.problem) << step.name;
    }
}

TEST_F(Mappings, AFileThatCannotBeWrittenNamesItAndKeepsTheChange) {
    // A folder sitting at the file's path makes the write fail.
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("termsmap.cfg")));  // a folder in the file's place
    try {
        AddRow(mappings.Terms(), {"30DAYS", "Net 30"});
        ADD_FAILURE() << "the save did not fail";
    } catch (const LinkError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("termsmap.cfg")))
            << error.message().toStdString();
    }
    // The refused write still left the new row in memory, so the lookup answers with it.
    EXPECT_EQ(mappings.GetTermsCode("30DAYS"), QStringLiteral("Net 30"));
}

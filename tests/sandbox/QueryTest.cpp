// Query filters, IncludeRetElement and what modifies do to EditSequence.
#include <gtest/gtest.h>

#include <QStringList>

#include "SandboxFixture.h"

namespace tarvolaqb::sandbox::testing {
namespace {

// Reads one child's text from every Ret in the response, in response order. A Ret without that
// child contributes an empty string, so a missing element shows up as a mismatch rather than as a
// shorter list.
QStringList RetNames(const Answer& answer, const char* child) {
    QStringList names;
    for (pugi::xml_node ret : answer.Rs().children())
        names << QString::fromUtf8(ret.child(child).text().get());
    return names;
}

// Element names of a node's children in document order, used to check exactly which fields a Ret
// carries and in what sequence.
QStringList ChildNames(const pugi::xml_node& node) {
    QStringList names;
    for (pugi::xml_node child : node.children()) names << QString::fromUtf8(child.name());
    return names;
}

class QueryTest : public SandboxTest {
protected:
    // Adds a vendor with the given name. Passing active as false stores it inactive, which is what
    // the ActiveStatus cases filter on.
    void AddVendor(const QString& name, bool active = true) {
        AddAndRead(
            QStringLiteral(
                "<VendorAddRq><VendorAdd><Name>%1</Name><IsActive>%2</IsActive></VendorAdd></VendorAddRq>")
                .arg(name, active ? QStringLiteral("true") : QStringLiteral("false")),
            "VendorRet", "ListID");
    }
    // Adds a balanced 1.00 journal (Inventory debit, Cost of Sales credit) on the given date and
    // returns its TxnID. Only the date differs between calls, so date filters are the one thing
    // that separates the entries.
    QString AddJournal(const char* date) {
        return AddAndRead(
            QStringLiteral("<JournalEntryAddRq><JournalEntryAdd><TxnDate>%1</TxnDate>"
                           "<JournalDebitLine><AccountRef><FullName>Inventory</FullName></"
                           "AccountRef><Amount>1.00</Amount></JournalDebitLine>"
                           "<JournalCreditLine><AccountRef><FullName>Cost of "
                           "Sales</FullName></AccountRef><Amount>1.00</Amount></JournalCreditLine>"
                           "</JournalEntryAdd></JournalEntryAddRq>")
                .arg(QString::fromLatin1(date)),
            "JournalEntryRet", "TxnID");
    }
};

// Looking up the lower-case full name still finds TarvolaAP.
TEST_F(QueryTest, IncludeRetElementReturnsOnlyTheNamedElements) {
    const Answer answer = Send(QStringLiteral(
        "<VendorQueryRq><FullName>tarvolaap</FullName><IncludeRetElement>ListID</IncludeRetElement>"
        "<IncludeRetElement>EditSequence</IncludeRetElement></VendorQueryRq>"));
    // The Ret must hold exactly ListID then EditSequence and nothing else.
    EXPECT_EQ(ChildNames(answer.Rs().child("VendorRet")),
              QStringList({QStringLiteral("ListID"), QStringLiteral("EditSequence")}));
}

// Three vendors are added beside the file's own TarvolaAP, with Gamma inactive. Every expected
// list is in case-insensitive name order, so beta sorts before Gamma and TarvolaAP.
TEST_F(QueryTest, ListFilters) {
    AddVendor(QStringLiteral("Alpha"));
    AddVendor(QStringLiteral("beta"));
    AddVendor(QStringLiteral("Gamma"), false);
    // With no filter, the inactive Gamma is left out. MaxReturned 2 keeps the first two in name
    // order. The range B to Tarvola excludes TarvolaAP, which sorts after Tarvola. A range whose
    // ends differ only in case still matches TarvolaAP. StartsWith matches al regardless of case.
    // A % is matched literally and finds nothing. A FullName list finds the inactive Gamma and
    // answers in name order, not request order.
    struct Case {
        const char* filter;
        QStringList names;
    } cases[] = {
        {"", {"Alpha", "beta", "TarvolaAP"}},
        {"<ActiveStatus>All</ActiveStatus>", {"Alpha", "beta", "Gamma", "TarvolaAP"}},
        {"<ActiveStatus>InactiveOnly</ActiveStatus>", {"Gamma"}},
        {"<MaxReturned>2</MaxReturned>", {"Alpha", "beta"}},
        {"<NameRangeFilter><FromName>B</FromName><ToName>Tarvola</ToName></NameRangeFilter>", {"beta"}},
        {"<NameRangeFilter><FromName>tarvolaap</FromName><ToName>TarvolaAP</ToName></NameRangeFilter>",
         {"TarvolaAP"}},
        {"<NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>al</Name></NameFilter>", {"Alpha"}},
        {"<NameFilter><MatchCriterion>Contains</MatchCriterion><Name>%</Name></NameFilter>", {}},
        {"<FullName>Gamma</FullName><FullName>Alpha</FullName>", {"Alpha", "Gamma"}},
    };
    for (const Case& c : cases) {
        const Answer answer =
            Send(QStringLiteral("<VendorQueryRq>%1</VendorQueryRq>").arg(QString::fromLatin1(c.filter)));
        EXPECT_EQ(RetNames(answer, "Name"), c.names) << c.filter;
        // An empty result must come with status 1, and any match with status 0.
        EXPECT_EQ(answer.code, c.names.isEmpty() ? QStringLiteral("1") : QStringLiteral("0")) << c.filter;
    }
}

// Sales:Retail is a sub-account: its Name is the last segment, its Sublevel is 1 and its ParentRef
// is Sales. A query by type lists every Income account in full-name order, with the parent before
// its child.
TEST_F(QueryTest, AccountsCarryTheirHierarchy) {
    const Answer answer =
        Send(QStringLiteral("<AccountQueryRq><FullName>Sales:Retail</FullName></AccountQueryRq>"));
    const pugi::xml_node ret = answer.Rs().child("AccountRet");
    EXPECT_STREQ(ret.child("Name").text().get(), "Retail");
    EXPECT_STREQ(ret.child("Sublevel").text().get(), "1");
    EXPECT_STREQ(ret.child("ParentRef").child("FullName").text().get(), "Sales");
    EXPECT_STREQ(ret.child("AccountType").text().get(), "Income");
    EXPECT_STREQ(ret.child("AccountNumber").text().get(), "4010");
    const Answer income =
        Send(QStringLiteral("<AccountQueryRq><AccountType>Income</AccountType></AccountQueryRq>"));
    EXPECT_EQ(RetNames(income, "FullName"),
              QStringList({QStringLiteral("Freight Income"), QStringLiteral("Sales"),
                           QStringLiteral("Sales:Retail")}));
}

// Three journals, in January, June and December, exercise both ends of the date filter.
TEST_F(QueryTest, TxnDateRangeAndLines) {
    const QString january = AddJournal("2026-01-01");
    const QString june = AddJournal("2026-06-01");
    const QString december = AddJournal("2026-12-01");
    // The expected ids show that FromTxnDate and ToTxnDate are both inclusive. A bound of
    // 2026-06-01 keeps the June journal on either side, while 2026-01-02 to 2026-11-30 keeps only
    // June.
    struct Case {
        const char* range;
        QStringList ids;
    } cases[] = {
        {"<FromTxnDate>1901-01-01</FromTxnDate>", {january, june, december}},
        {"<FromTxnDate>2026-06-01</FromTxnDate>", {june, december}},
        {"<ToTxnDate>2026-06-01</ToTxnDate>", {january, june}},
        {"<FromTxnDate>2026-01-02</FromTxnDate><ToTxnDate>2026-11-30</ToTxnDate>", {june}},
    };
    for (const Case& c : cases) {
        const Answer answer =
            Send(QStringLiteral("<JournalEntryQueryRq><TxnDateRangeFilter>%1</TxnDateRangeFilter>"
                                "<IncludeRetElement>TxnID</IncludeRetElement></JournalEntryQueryRq>")
                     .arg(QString::fromLatin1(c.range)));
        EXPECT_EQ(RetNames(answer, "TxnID"), c.ids) << c.range;
        // IncludeRetElement TxnID must strip every other element from each Ret; this is checked on
        // the first Ret of each answer.
        EXPECT_EQ(ChildNames(answer.Rs().first_child()), QStringList{QStringLiteral("TxnID")});
    }
    // Queried by TxnID alone, the Ret carries no lines; IncludeLineItems true is what adds them.
    const Answer bare =
        Send(QStringLiteral("<JournalEntryQueryRq><TxnID>%1</TxnID></JournalEntryQueryRq>").arg(june));
    EXPECT_FALSE(bare.Rs().first_child().child("JournalDebitLine"));
    const Answer lines =
        Send(QStringLiteral("<JournalEntryQueryRq><TxnID>%1</TxnID><IncludeLineItems>true</IncludeLineItems>"
                            "</JournalEntryQueryRq>")
                 .arg(june));
    // The chained child calls rely on pugixml returning empty nodes for missing children, so a
    // missing line yields an empty string and a failed comparison rather than a crash.
    EXPECT_STREQ(lines.Rs()
                     .first_child()
                     .child("JournalCreditLine")
                     .child("AccountRef")
                     .child("FullName")
                     .text()
                     .get(),
                 "Cost of Sales");
}

// A TxnID list is answered with the transactions of that kind the file holds;
// any id it does not hold makes the status the package's warning 500, naming
// the first such id, whether the request asks for identities only or more.
TEST_F(QueryTest, TxnIdListsWarnAboutIdsNotInTheFile) {
    const QString first = AddJournal("2026-01-01");
    const QString second = AddJournal("2026-06-01");
    // A bill's TxnID exists in the file but does not belong to a journal entry, so the journal
    // query treats it as missing.
    const QString bill =
        AddAndRead(QStringLiteral("<BillAddRq><BillAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef>"
                                  "<ExpenseLineAdd><AccountRef><FullName>Inventory</FullName></AccountRef>"
                                  "<Amount>1.00</Amount></ExpenseLineAdd></BillAdd></BillAddRq>"),
                   "BillRet", "TxnID");
    // found lists the journals expected back in the order they were added, so asking for second
    // then first still returns first then second. missing is the id the warning must name, which
    // is the first unknown id in request order: 99-1 rather than 98-1 in the second case.
    struct Case {
        QStringList asked;
        QStringList found;
        const char* code;
        QString missing;
    } cases[] = {
        {{second, first}, {first, second}, "0", {}},
        {{first, QStringLiteral("99-1"), second, QStringLiteral("98-1")},
         {first, second},
         "500",
         QStringLiteral("99-1")},
        {{QStringLiteral("99-1")}, {}, "500", QStringLiteral("99-1")},
        {{bill, first}, {first}, "500", bill},
    };
    // Every case runs twice, with and without IncludeRetElement TxnID, because the outcome must
    // not depend on how much of each Ret is requested.
    for (const char* include : {"<IncludeRetElement>TxnID</IncludeRetElement>", ""}) {
        for (const Case& c : cases) {
            QString ids;
            for (const QString& id : c.asked) ids += QStringLiteral("<TxnID>%1</TxnID>").arg(id);
            const Answer answer = Send(QStringLiteral("<JournalEntryQueryRq>%1%2</JournalEntryQueryRq>")
                                           .arg(ids, QString::fromLatin1(include)));
            // Labels each failure with the asked ids and the include variant, so a failing pass
            // can be told apart.
            const QString label = c.asked.join(QLatin1Char(',')) + QLatin1Char(' ') + QLatin1String(include);
            EXPECT_EQ(RetNames(answer, "TxnID"), c.found) << label.toStdString();
            EXPECT_EQ(answer.code, QLatin1String(c.code)) << label.toStdString();
            // Cases where every id was found have no warning to check.
            if (c.missing.isEmpty()) continue;
            EXPECT_EQ(answer.severity, QStringLiteral("Warn"));
            // The message must quote the missing id inside parentheses, for example ("99-1").
            EXPECT_TRUE(answer.message.contains(QStringLiteral("(\"%1\")").arg(c.missing)))
                << answer.message.toStdString();
        }
    }
}

// Each modify must return a fresh EditSequence, and the next modify has to send that new value.
TEST_F(QueryTest, EveryModifyGivesANewEditSequence) {
    const Answer found =
        Send(QStringLiteral("<VendorQueryRq><FullName>TarvolaAP</FullName></VendorQueryRq>"));
    const QString id = found.Value("VendorRet", "ListID");
    QString sequence = found.Value("VendorRet", "EditSequence");
    for (const char* phone : {"1", "2"}) {
        const Answer modified =
            Send(QStringLiteral("<VendorModRq><VendorMod><ListID>%1</ListID><EditSequence>%2</EditSequence>"
                                "<Phone>%3</Phone></VendorMod></VendorModRq>")
                     .arg(id, sequence, QString::fromLatin1(phone)));
        ASSERT_EQ(modified.code, QStringLiteral("0")) << modified.message.toStdString();
        EXPECT_NE(modified.Value("VendorRet", "EditSequence"), sequence);
        EXPECT_EQ(modified.Value("VendorRet", "Phone"), QString::fromLatin1(phone));
        // Only Phone is sent, so CompanyName keeps the value that TarvolaAP already held in the
        // file.
        EXPECT_EQ(modified.Value("VendorRet", "CompanyName"), QStringLiteral("Tarvola"))
            << "fields not sent stay";
        // Carrying the new sequence forward matters: on the second pass the old one would be out
        // of date, and the ASSERT above would stop the test.
        sequence = modified.Value("VendorRet", "EditSequence");
    }
}

// Adds two one-line bills, one per vendor, each with its vendor's name as RefNumber so the result
// shows which bill came back. The EntityFilter for Other must return only that vendor's bill.
TEST_F(QueryTest, BillsByVendor) {
    AddVendor(QStringLiteral("Other"));
    for (const char* vendor : {"TarvolaAP", "Other"})
        AddAndRead(
            QStringLiteral(
                "<BillAddRq><BillAdd><VendorRef><FullName>%1</FullName></VendorRef><RefNumber>%1</RefNumber>"
                "<ExpenseLineAdd><AccountRef><FullName>Purchases</FullName></AccountRef><Amount>1.00</Amount>"
                "</ExpenseLineAdd></BillAdd></BillAddRq>")
                .arg(QString::fromLatin1(vendor)),
            "BillRet", "TxnID");
    const Answer answer = Send(
        QStringLiteral("<BillQueryRq><EntityFilter><FullName>Other</FullName></EntityFilter></BillQueryRq>"));
    EXPECT_EQ(RetNames(answer, "RefNumber"), QStringList{QStringLiteral("Other")});
}

}  // namespace
}  // namespace tarvolaqb::sandbox::testing

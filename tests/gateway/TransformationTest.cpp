/*
 * Tests transformation definitions, which map a query response's Ret elements to typed,
 * fixed-width columns, and ListQuery, which runs a query and loads the result into a QBDataSet.
 * Definitions are read either from the delivered .xtr files or from inline text in the form
 * "column name type width path", with "#" comment lines. The RunQuery and FieldDefs tests use a
 * Lists helper that has only the Vendor definition copied into a temporary folder, so other
 * objects have no definition there. The FieldDefs tests save and compare a "name=width" text file
 * against the data set's columns.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "ScriptedProcessor.h"
#include "core/RecordingUserInterface.h"
#include "gateway/ListQuery.h"
#include "gateway/Transformation.h"

using namespace tarvolaqb;
using fakes::Response;
using fakes::ScriptedProcessor;

namespace {

const QString kDefinitions = QStringLiteral(TARVOLAQB_SOURCE_DIR "/data/transformations");

// Load errors are not checked. The tests pass only well-formed text or rely on an empty result.
pugi::xml_document Parse(const QString& text) {
    pugi::xml_document doc;
    doc.load_string(text.toUtf8().constData());
    return doc;
}

// The Name is the part after the last ":" of the full name, so "GST:Paid" gives "Paid". The
// account number is always "21500", so its column width can be seen.
QString AccountRet(const QString& fullName, const QString& parent) {
    return QStringLiteral(
               "<AccountRet><ListID>1</ListID><Name>%1</Name><FullName>%2</FullName>"
               "<AccountType>OtherCurrentLiability</AccountType><Sublevel>1</Sublevel>"
               "<AccountNumber>21500</AccountNumber><ParentRef><FullName>%3</FullName></ParentRef>"
               "</AccountRet>")
        .arg(fullName.section(QLatin1Char(':'), -1), fullName, parent);
}

// Gives one "name=width" string per column, so a single comparison checks both names and widths in
// order.
QStringList Names(const QList<FieldDef>& fields) {
    QStringList names;
    for (const FieldDef& field : fields)
        names.append(field.name + QLatin1Char('=') + QString::number(field.size));
    return names;
}

}  // namespace

TEST(Transformation, AccountDefinitionGivesSixColumnsAndKeepsLongFullNames) {
    const auto account = Transformation::ForObject(kDefinitions, QStringLiteral("Account"));
    ASSERT_TRUE(account);
    EXPECT_EQ(Names(account->Fields()), (QStringList{"Name=31", "FullName1=159", "AccountType=21",
                                                     "Sublevel=1", "AccountNumber=4", "FullName2=159"}));
    const QString parent = QString(100, QLatin1Char('P'));
    // 100 + 1 + 58 = 159 characters, exactly the FullName1 width, so nothing is cut.
    const QString fullName = parent + QStringLiteral(":") + QString(58, QLatin1Char('C'));  // 159 characters
    const pugi::xml_document doc = Parse(Response(
        QStringLiteral("AccountQueryRs"), {}, AccountRet(fullName, parent) + AccountRet("GST:Paid", "GST")));
    const QList<QBDataSet::Row> rows = account->Rows(doc.document_element());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), fullName) << "a full name of 159 characters arrives whole";
    EXPECT_EQ(rows[0][5].toString(), parent);
    // AccountNumber is 4 wide, so "21500" is cut to "2150". The sixth column is the parent's full
    // name.
    EXPECT_EQ(rows[1], (QBDataSet::Row{"Paid", "GST:Paid", "OtherCurrentLiability", "1", "2150", "GST"}))
        << "other columns keep their widths";
}

// Only the named positions are checked, but the column count must match exactly.
TEST(Transformation, ColumnsNamedByThePickListsStandWhereTheyExpectThem) {
    struct Case {
        const char* object;
        QStringList positions;  // column names by position, "" where any column may stand
    };
    const Case cases[] = {
        {"SalesTaxCode",
         {"", "", "Name", "", "", "Description", "ItemPurchaseTaxRef_FullName", "ItemSalesTaxRef_FullName"}},
        {"StandardTerms", {"", "", "Name", "", "", "", ""}},
        {"DateDrivenTerms", {"", "", "Name", "", "", "", "", ""}},
        {"Class", {"", "", "", "FullName", ""}},
        {"Vendor", {"ListID", "EditSequence", "", "", ""}},
    };
    for (const Case& c : cases) {
        const auto definition = Transformation::ForObject(kDefinitions, QLatin1String(c.object));
        ASSERT_TRUE(definition) << c.object;
        const QList<FieldDef> fields = definition->Fields();
        ASSERT_EQ(fields.size(), c.positions.size()) << c.object;
        for (int i = 0; i < fields.size(); ++i) {
            if (!c.positions[i].isEmpty()) {
                EXPECT_EQ(fields[i].name, c.positions[i]) << c.object << " column " << i + 1;
            }
        }
    }
    // These objects only need a delivered definition to exist. Their columns are not checked here.
    for (const char* object : {"Customer", "Bill", "VendorCredit", "JournalEntry"})
        EXPECT_TRUE(Transformation::ForObject(kDefinitions, QLatin1String(object))) << object;
}

// The string column is 3 wide, so "Net30" becomes "Net". The integer comes back as 30LL, and the
// date keeps only the date part of the timestamp. In the second record, missing elements and the
// non-numeric "x" all become null values.
TEST(Transformation, TypedColumnsConvertAndEmptyTextIsNull) {
    const Transformation terms = Transformation::Parse(
        QStringLiteral("StandardTerms"),
        QStringLiteral("# terms\ncolumn Name string 3 Name\ncolumn Days integer 0 StdDueDays\n"
                       "column Pct float 0 DiscountPct\ncolumn Active boolean 0 IsActive\ncolumn Since date "
                       "0 TimeCreated\n"));
    const pugi::xml_document doc = Parse(Response(
        QStringLiteral("StandardTermsQueryRs"), {},
        QStringLiteral(
            "<StandardTermsRet><Name>Net30</Name><StdDueDays>30</StdDueDays><DiscountPct>2.5</DiscountPct>"
            "<IsActive>true</IsActive><TimeCreated>2021-03-07T10:00:00+10:00</TimeCreated></StandardTermsRet>"
            "<StandardTermsRet><StdDueDays>x</StdDueDays></StandardTermsRet>")));
    const QList<QBDataSet::Row> rows = terms.Rows(doc.document_element());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QBDataSet::Row{"Net", 30LL, 2.5, true, QDate(2021, 3, 7)}));
    for (const QVariant& value : rows[1]) EXPECT_TRUE(value.isNull());
    EXPECT_TRUE(terms.Rows(pugi::xml_node()).isEmpty()) << "no response document, no rows";
}

TEST(Transformation, BrokenDefinitionLinesAreReportedWithTheirLineNumber) {
    struct Case {
        QString text;
        QString error;
    };
    for (const Case& c : {Case{"column Name string 31", "line 1: expected"},
                          Case{"\nfield Name string 31 Name", "line 2: expected"},
                          Case{"column Name text 31 Name", "line 1: unknown type \"text\""},
                          Case{"column Name string wide Name", "line 1: width \"wide\""},
                          Case{"column Name string 31 Parent//Name", "line 1: path \"Parent//Name\""}}) {
        try {
            Transformation::Parse(QStringLiteral("Account"), c.text);
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const LinkError& error) {
            EXPECT_TRUE(error.message().contains(c.error)) << error.message().toStdString();
        }
    }
}

namespace {

// lists is declared last because it is built from channel and dir.path(). Only Vendor.xtr is
// copied in, so a Class query finds no definition.
struct Lists {
    Lists() : channel(ui, {}), lists(channel, dir.path()) {
        channel.SetRequestProcessor(&processor);
        QFile::copy(kDefinitions + QStringLiteral("/Vendor.xtr"), dir.filePath(QStringLiteral("Vendor.xtr")));
    }
    QString VendorAnswer(const QString& listID) const {
        return Response(
            QStringLiteral("VendorQueryRs"), QStringLiteral("statusSeverity=\"Info\""),
            QStringLiteral("<VendorRet><ListID>%1</ListID><EditSequence>7</EditSequence></VendorRet>")
                .arg(listID));
    }

    QTemporaryDir dir;
    RecordingUserInterface ui;
    ScriptedProcessor processor;
    RequestChannel channel;
    ListQuery lists;
};

}  // namespace

// A query for an object with no definition closes the data set and tells the user once. After
// that, any read from the data set throws the closed-dataset LinkError.
TEST(RunQuery, MissingDefinitionLeavesTheDataSetClosed) {
    Lists t;
    t.processor.answers = {t.VendorAnswer("V1"), Response(QStringLiteral("ClassQueryRs"), {})};
    t.lists.RunQuery(QStringLiteral("Vendor"), {});
    ASSERT_EQ(t.lists.DataSet().RecordCount(), 1);
    t.lists.RunQuery(QStringLiteral("Class"), {});
    EXPECT_FALSE(t.lists.DataSet().Active());
    EXPECT_EQ(t.ui.noTransformationShown, 1);
    try {
        t.lists.DataSet().RecordCount();
        ADD_FAILURE() << "a closed dataset answered";
    } catch (const LinkError& error) {
        EXPECT_EQ(error.message(), "QBDataSet: Cannot perform this operation on a closed dataset");
    }
}

// The second query fails in the processor. The data set must not show the first response's rows:
// the record count is 0 and fields read "".
TEST(RunQuery, QueryThatNeverReachedTheProcessorHasNoRows) {
    Lists t;
    t.processor.answers = {t.VendorAnswer("V1"), QString()};
    t.lists.RunQuery(QStringLiteral("Vendor"), {});
    EXPECT_EQ(t.lists.DataSet().FieldText(QStringLiteral("ListID")), "V1");
    t.lists.RunQuery(QStringLiteral("Vendor"), {});
    EXPECT_EQ(t.lists.DataSet().RecordCount(), 0) << "the earlier response's rows are not this query's";
    EXPECT_EQ(t.lists.DataSet().FieldText(QStringLiteral("ListID")), "");
    EXPECT_TRUE(t.ui.messages.isEmpty()) << "the failure is silent outside FULLDEBUG";
}

TEST(RunQuery, FailureIsShownInFullDebugMode) {
    struct Case {
        GatewayMode mode;
        QStringList shown;
    };
    // No answer is queued, so the query always fails with "processor down". That message is shown
    // only when both mode flags are set.
    for (const Case& c : {Case{{false, true}, {}}, Case{{true, true}, {"processor down"}}}) {
        QTemporaryDir dir;
        RecordingUserInterface ui;
        ScriptedProcessor processor;
        RequestChannel channel(ui, c.mode);
        channel.SetRequestProcessor(&processor);
        ListQuery lists(channel, dir.path());
        lists.RunQuery(QStringLiteral("Vendor"), {});
        EXPECT_EQ(ui.MessageTexts(), c.shown);
    }
}

// Before anything is saved the file is reported missing. SaveFieldDefs writes Vendor.txt once and
// never overwrites it, which lets the test write its own file afterwards.
TEST(FieldDefs, SavedOnceThenVerifiedAgainstTheDataSet) {
    Lists t;
    t.processor.answers = {t.VendorAnswer("V1")};
    t.lists.RunQuery(QStringLiteral("Vendor"), {});
    EXPECT_TRUE(t.lists.VerifyFieldDefs(QStringLiteral("Vendor")).fileMissing);
    t.lists.SaveFieldDefs(QStringLiteral("Vendor"));
    const FieldDefsCheck same = t.lists.VerifyFieldDefs(QStringLiteral("Vendor"));
    EXPECT_FALSE(same.fileMissing);
    EXPECT_FALSE(same.countMismatch);
    EXPECT_TRUE(same.differences.isEmpty()) << same.differences.join(QLatin1Char('|')).toStdString();

    const QString path = t.dir.filePath(QStringLiteral("Vendor.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("ListID=50\r\nEditSequence=10\r\nPhone=21\r\nName=41\r\n");
    file.close();
    t.lists.SaveFieldDefs(QStringLiteral("Vendor"));  // never overwrites
    const FieldDefsCheck changed = t.lists.VerifyFieldDefs(QStringLiteral("Vendor"));
    EXPECT_TRUE(changed.countMismatch) << "four lines against five columns";
    // Only lines that differ are reported: ListID=50 and Name=41 match the data set, EditSequence
    // has width 16 in the data set, and Phone is not a column of it.
    EXPECT_EQ(changed.differences, (QStringList{"Field EditSequence is set to 16 but should be 10",
                                                "Field Phone does not exist in QB DataSet"}));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("ListID=wide\r\n");
    file.close();
    // A width that is not a number makes the check throw, not report a difference.
    EXPECT_THROW(t.lists.VerifyFieldDefs(QStringLiteral("Vendor")), LinkError);
}

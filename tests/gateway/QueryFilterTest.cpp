/*
 * Tests two parts of request building: GetPathItem, which picks one item from a semicolon path,
 * and RequestChannel::BuildQueryRequest, which turns filter lines into child elements of a query
 * request. The query tests use a channel with no request processor, because they only read the
 * document the channel builds and never send it. QueryBody cuts the query element out of that
 * document so each case can compare one short string.
 */
#include <gtest/gtest.h>

#include "core/RecordingUserInterface.h"
#include "gateway/QueryFilter.h"
#include "gateway/RequestChannel.h"

using namespace tarvolaqb;

// The count behaves as if the text had a closing separator: "a;;c" gives an empty item 2 and "c"
// as item 3. Item 0, an item beyond the end and an empty text all give "".
TEST(GetPathItem, CountsItemsAsIfTheTextEndedWithASeparator) {
    struct Case {
        QString text;
        int n;
        QString item;
    };
    for (const Case& c :
         {Case{"VendorRet;ListID", 1, "VendorRet"}, Case{"VendorRet;ListID", 2, "ListID"},
          Case{"VendorRet;ListID", 3, ""}, Case{"VendorRet;ListID;", 2, "ListID"},
          Case{"VendorRet;ListID;", 3, ""}, Case{"a;;c", 2, ""}, Case{"a;;c", 3, "c"},
          Case{"single", 1, "single"}, Case{"single", 2, ""}, Case{"", 1, ""}, Case{"a;b", 0, ""}}) {
        EXPECT_EQ(GetPathItem(c.text, c.n), c.item) << c.text.toStdString() << " item " << c.n;
    }
}

namespace {

// The query element of a request built from these filter lines, as text.
QString QueryBody(const QString& filterLines) {
    RecordingUserInterface ui;
    RequestChannel channel(ui, {});
    channel.BuildQueryRequest(QStringLiteral("Vendor"), filterLines);
    const QString text = channel.XMLDoc().Text();
    const qsizetype start = text.indexOf(QLatin1String("<VendorQueryRq"));
    const qsizetype end = text.indexOf(QLatin1String("</QBXMLMsgsRq>"));
    // The slice starts at the query element and stops before the closing QBXMLMsgsRq tag, so the
    // envelope is left out.
    QString body = text.mid(start, end - start);
    body.remove(QLatin1Char('\n'));
    // Taking out every space also takes out the space before the requestID attribute and any
    // spaces inside values, which is why expected bodies read "VendorQueryRqrequestID" and
    // "Smith&amp;Sons".
    body.remove(QLatin1Char(' '));
    return body;
}

}  // namespace

// Lines may end in \r, \n or \r\n. A numbered suffix such as _1 is dropped from the element name.
// Lines whose paths share a parent before ";" go into one shared parent element. The value is
// split at the first "=" only.
TEST(BuildQueryRequest, FilterLinesBecomeElementsInLineOrder) {
    struct Case {
        const char* what;
        QString lines;
        QString body;
    };
    const Case cases[] = {
        {"empty filter", "", "<VendorQueryRqrequestID=\"0\"/>"},
        {"name and numbered IncludeRetElement lines",
         "FullName=Acme\rIncludeRetElement_1=ListID\rIncludeRetElement_2=EditSequence",
         "<VendorQueryRqrequestID=\"0\"><FullName>Acme</FullName><IncludeRetElement>ListID</"
         "IncludeRetElement>"
         "<IncludeRetElement>EditSequence</IncludeRetElement></VendorQueryRq>"},
        {"shared parent, then a plain line after it",
         "NameRangeFilter;FromName=A\nNameRangeFilter;ToName=Z\r\nMaxReturned=5",
         "<VendorQueryRqrequestID=\"0\"><NameRangeFilter><FromName>A</FromName><ToName>Z</ToName>"
         "</NameRangeFilter><MaxReturned>5</MaxReturned></VendorQueryRq>"},
        {"split at the first equals sign", "FullName=A=B",
         "<VendorQueryRqrequestID=\"0\"><FullName>A=B</FullName></VendorQueryRq>"},
        {"a repeated name takes the first value", "FullName=First\rFullName=Second",
         "<VendorQueryRqrequestID=\"0\"><FullName>First</FullName><FullName>First</FullName></"
         "VendorQueryRq>"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryBody(c.lines), c.body) << c.what;
}

// The debug channel is built with both mode flags set, and only then does the user interface get a
// copy of the request text.
TEST(BuildQueryRequest, EnvelopeHasDeclarationVersionAndStopOnError) {
    RecordingUserInterface ui;
    RequestChannel channel(ui, {});
    channel.BuildQueryRequest(QStringLiteral("Customer"), {});
    const QString text = channel.XMLDoc().Text();
    EXPECT_TRUE(text.startsWith(QLatin1String("<?xml version=\"1.0\"")));
    EXPECT_LT(text.indexOf(QLatin1String("<?qbxml version=\"6.1\"?>")),
              text.indexOf(QLatin1String("<QBXML>")));
    EXPECT_TRUE(text.contains(QLatin1String("<QBXMLMsgsRq onError=\"stopOnError\">")));
    EXPECT_TRUE(ui.requestXml.isEmpty()) << "the Debug page only sees requests in FULLDEBUG mode";

    RequestChannel debug(ui, {true, true});
    debug.BuildQueryRequest(QStringLiteral("Customer"), {});
    EXPECT_EQ(ui.requestXml, QStringList{debug.XMLDoc().Text()});
}

// The value is put in as raw text, and the document escapes &, < and > when it is written out.
TEST(BuildQueryRequest, SpecialCharactersAreEscapedByTheDocument) {
    EXPECT_EQ(QueryBody(QStringLiteral("FullName=Smith & Sons <Ltd>")),
              "<VendorQueryRqrequestID=\"0\"><FullName>Smith&amp;Sons&lt;Ltd&gt;</FullName></VendorQueryRq>");
}

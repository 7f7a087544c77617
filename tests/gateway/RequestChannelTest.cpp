/*
 * Tests how RequestChannel::SendRequest reads responses, using a ScriptedProcessor that plays back
 * queued answer texts in order and fails when it runs out. Each test builds a Channel helper,
 * queues answers, sends, and then checks the returned flag, the in-out message and value path, the
 * request counter, the log and what the user interface was shown. The cases cover the response
 * forms the sandbox never gives: warnings, a lower-case severity, a missing status, broken XML and
 * a processor failure.
 */
#include <gtest/gtest.h>

#include "ScriptedProcessor.h"
#include "core/RecordingUserInterface.h"
#include "gateway/RequestChannel.h"

using namespace tarvolaqb;
using fakes::Response;
using fakes::ScriptedProcessor;

namespace {

// ui and processor are declared before channel, so both exist before the channel is built, and the
// channel's constructor is handed ui.
struct Channel {
    explicit Channel(GatewayMode mode = {}) : channel(ui, mode) { channel.SetRequestProcessor(&processor); }

    // Always sends the same Vendor Add request. message and path are in-out: path goes in as the
    // value path to read and comes back holding the value found there.
    bool Send(QString& message, QString& path) {
        return channel.SendRequest(QStringLiteral("Vendor"), QStringLiteral("Add"),
                                   QStringLiteral("<request/>"), message, path);
    }

    RecordingUserInterface ui;
    ScriptedProcessor processor;
    RequestChannel channel;
};

}  // namespace

// Only the exact severity "Error" counts as a rejection. Then the path is left as it was and the
// message is the status message. Any other outcome replaces the path with the value it names, here
// "80-1". message starts as "stale" so each case shows that it is overwritten, with "" when there
// is no status at all.
TEST(SendRequest, JudgesOnlyAnExactErrorSeverityAsRejection) {
    struct Case {
        const char* what;
        QString attributes;
        bool ok;
        QString message;
        QString value;  // the value path afterwards
    };
    const QString body = QStringLiteral("<VendorRet><ListID>80-1</ListID></VendorRet>");
    const Case cases[] = {
        {"success", "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"", true, "Status OK",
         "80-1"},
        {"warning", "statusCode=\"530\" statusSeverity=\"Warning\" statusMessage=\"Careful\"", true,
         "Careful", "80-1"},
        {"lower-case error", "statusCode=\"3100\" statusSeverity=\"error\" statusMessage=\"Odd\"", true,
         "Odd", "80-1"},
        {"no status at all", "", true, "", "80-1"},
        {"error", "statusCode=\"3100\" statusSeverity=\"Error\" statusMessage=\"The name is in use\"", false,
         "The name is in use", "VendorRet;ListID"},
    };
    for (const Case& c : cases) {
        Channel t;
        t.processor.answers = {Response(QStringLiteral("VendorAddRs"), c.attributes, body)};
        QString message = QStringLiteral("stale");
        QString path = QStringLiteral("VendorRet;ListID");
        EXPECT_EQ(t.Send(message, path), c.ok) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(path, c.value) << c.what;
    }
}

// The first path item can name an attribute of the response element, and the attribute wins over a
// child element of the same name: statusCode gives "0", not "child". Items past a leaf are ignored
// ("VendorRet;ListID;x" gives "L1"), entities are decoded, and any missing step, an empty path or
// another response element name gives "".
TEST(SendRequest, ReadsStatusAttributesAndChildValuesByPath) {
    Channel t;
    t.processor.answers = {
        Response(QStringLiteral("VendorAddRs"),
                 QStringLiteral("statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\""),
                 QStringLiteral("<statusCode>child</statusCode><VendorRet><ListID>L1</ListID>"
                                "<Name>Acme &amp; Co</Name></VendorRet><Top>T</Top>"))};
    QString message;
    QString path;
    ASSERT_TRUE(t.Send(message, path));
    const QString rs = QStringLiteral("VendorAddRs");
    struct Case {
        QString path;
        QString value;
    };
    for (const Case& c :
         {Case{"statusCode", "0"}, Case{"statusSeverity", "Info"}, Case{"statusMissing", ""},
          Case{"Top", "T"}, Case{"VendorRet;Name", "Acme & Co"}, Case{"VendorRet;ListID;x", "L1"},
          Case{"VendorRet;Missing", ""}, Case{"Missing", ""}, Case{"", ""}})
        EXPECT_EQ(t.channel.GetResponseValue(rs, c.path), c.value) << c.path.toStdString();
    EXPECT_EQ(t.channel.GetResponseValue(QStringLiteral("BillAddRs"), QStringLiteral("statusCode")), "");
}

// The second queued answer is empty, so the processor throws "processor down". The send returns
// false with that message, keeps the earlier response readable and clears the reached-processor
// flag.
TEST(SendRequest, ProcessorFailureIsARejectionThatKeepsTheLastResponse) {
    Channel t;
    t.processor.answers = {Response(QStringLiteral("VendorAddRs"), QStringLiteral("statusMessage=\"first\"")),
                           QString()};
    QString message;
    QString path;
    ASSERT_TRUE(t.Send(message, path));
    EXPECT_TRUE(t.channel.LastRequestReachedProcessor());
    path = QStringLiteral("statusMessage");
    EXPECT_FALSE(t.Send(message, path));
    EXPECT_EQ(message, "processor down");
    EXPECT_EQ(path, "statusMessage") << "the value path is left as it was";
    EXPECT_FALSE(t.channel.LastRequestReachedProcessor());
    EXPECT_EQ(t.channel.GetResponseValue(QStringLiteral("VendorAddRs"), QStringLiteral("statusMessage")),
              "first");
}

// The answer is cut off mid-document, and the parse error comes out as a LinkError rather than a
// false return.
TEST(SendRequest, NotWellFormedResponseRaisesToTheCaller) {
    Channel t;
    t.processor.answers = {QStringLiteral("<QBXML><QBXMLMsgsRs>")};
    QString message;
    QString path;
    EXPECT_THROW(t.Send(message, path), LinkError);
    EXPECT_EQ(t.channel.RequestCounter(), 1) << "the counter advances on every way out";
}

// The four answers give success, a processor failure, a rejection and success again. IDs still run
// 0 to 3, and a ticket set directly on the channel goes with every request.
TEST(SendRequest, CounterAdvancesAfterEverySendWhateverTheOutcome) {
    Channel t;
    t.channel.SessionTicket() = QStringLiteral("T-1");
    const QString ok = Response(QStringLiteral("CustomerQueryRs"), QStringLiteral("statusSeverity=\"Info\""));
    const QString rejected =
        Response(QStringLiteral("CustomerQueryRs"), QStringLiteral("statusSeverity=\"Error\""));
    t.processor.answers = {ok, QString(), rejected, ok};
    QStringList ids;
    for (int i = 0; i < 4; ++i) {
        t.channel.BuildQueryRequest(QStringLiteral("Customer"), {});
        ids.append(t.channel.CounterRequestId());
        QString message;
        QString path;
        t.channel.SendRequest(QStringLiteral("Customer"), QStringLiteral("Query"), t.channel.XMLDoc().Text(),
                              message, path);
    }
    EXPECT_EQ(ids, (QStringList{"0", "1", "2", "3"}));
    EXPECT_TRUE(t.processor.requests.at(3).contains(QLatin1String("requestID=\"3\"")));
    EXPECT_EQ(t.processor.tickets, (QStringList{"T-1", "T-1", "T-1", "T-1"}));
}

// With no flags set nothing is logged. With the second flag set both sends are logged. With both
// flags set, only the response that reached the processor is shown. Just one answer is queued, so
// the second send has nothing to play and fails.
TEST(SendRequest, LogsRequestsAndShowsResponsesOnlyInTheirModes) {
    struct Case {
        GatewayMode mode;
        int logged;
        int responsesShown;
    };
    for (const Case& c : {Case{{false, false}, 0, 0}, Case{{false, true}, 2, 0}, Case{{true, true}, 2, 1}}) {
        Channel t(c.mode);
        t.processor.answers = {
            Response(QStringLiteral("VendorAddRs"), QStringLiteral("statusSeverity=\"Info\""))};
        QString message;
        QString path;
        t.Send(message, path);
        t.Send(message, path);  // fails in the processor: still logged
        EXPECT_EQ(t.channel.XmlLog().size(), c.logged);
        EXPECT_EQ(t.ui.responseXml.size(), c.responsesShown);
    }
}

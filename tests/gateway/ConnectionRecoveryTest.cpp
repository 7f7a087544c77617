// A lost connection and a busy company file as the request channel meets
// them: opened again once, a query asked again, an add never resent blindly;
// busy answers waited for within the window or left to the user.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/RecordingUserInterface.h"
#include "gateway/CompanySession.h"
#include "gateway/ListQuery.h"
#include "gateway/RequestChannel.h"

using namespace tarvolaqb;

namespace {

const QString kAnswer = QStringLiteral(
    "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><AccountQueryRs statusCode=\"0\" statusSeverity=\"Info\" "
    "statusMessage=\"Status OK\"/></QBXMLMsgsRs></QBXML>");

// A processor whose calls follow a script: ProcessRequest answers "lost"
// (ConnectionLost), "busy" (ProcessorBusy) or a response; OpenConnection2 is
// busy while busyOpens lasts and fails once opens reaches failOpensFrom.
class ScriptedConnection : public RequestProcessor {
public:
    void OpenConnection2(const QString&, const QString&, ConnectionPreference) override {
        if (busyOpens > 0) {
            --busyOpens;
            throw ProcessorBusy(QStringLiteral("A modal dialog box is showing."));
        }
        if (++opens >= failOpensFrom) throw LinkError(QStringLiteral("the broker did not start"));
    }
    QString BeginSession(const QString&, int) override { return QStringLiteral("ticket-%1").arg(opens); }
    QString ProcessRequest(const QString& ticket, const QString&) override {
        tickets.append(ticket);
        const QString step = script.isEmpty() ? kAnswer : script.takeFirst();
        if (step == QLatin1String("lost")) throw ConnectionLost(QStringLiteral("The broker stopped."));
        if (step == QLatin1String("busy")) throw ProcessorBusy(QStringLiteral("Unable to lock."));
        return step;
    }
    void EndSession(const QString&) override {}
    void CloseConnection() override {}

    QStringList script;
    QStringList tickets;
    int opens = 0;
    int failOpensFrom = 1000;
    int busyOpens = 0;
};

struct Channel {
    explicit Channel(bool background = true) : ui(background) { channel.SetRequestProcessor(&processor); }
    bool Send(const QString& object, const QString& operation) {
        QString message;
        QString value;
        return channel.SendRequest(object, operation, QStringLiteral("<QBXML/>"), message, value);
    }

    QTemporaryDir dir;
    RecordingUserInterface ui;
    RequestChannel channel{ui, GatewayMode{}};
    ListQuery lists{channel, dir.path()};
    QList<int> pauses;
    CompanySession session{channel, lists, [this](int ms) { pauses.append(ms); }};
    ScriptedConnection processor;
};

}  // namespace

// A query whose connection was lost is asked again on a new session; an add
// is not (whether the package did it is for error recovery to find out).
TEST(ConnectionRecovery, ALostConnectionIsOpenedAgainOnceAndOnlyAQueryIsRepeated) {
    for (const bool query : {true, false}) {
        Channel c;
        c.session.OpenCompanySession({QStringLiteral("c.qbw"), false});
        c.processor.script = {QStringLiteral("lost")};
        const bool sent = c.Send(QString::fromLatin1(query ? "Account" : "Bill"),
                                 QString::fromLatin1(query ? "Query" : "Add"));
        EXPECT_EQ(sent, query);
        EXPECT_EQ(c.processor.opens, 2);
        EXPECT_EQ(c.channel.SessionTicket(), QStringLiteral("ticket-2"));
        EXPECT_EQ(c.processor.tickets,
                  query ? QStringList({QStringLiteral("ticket-1"), QStringLiteral("ticket-2")})
                        : QStringList{QStringLiteral("ticket-1")});
        EXPECT_EQ(c.channel.LastRequestLostConnection(), true);
        EXPECT_FALSE(c.channel.LastRequestReachedProcessor() && !query);
        ASSERT_FALSE(c.ui.messages.isEmpty());
        EXPECT_TRUE(c.ui.messages.last().text.startsWith(
            QStringLiteral("The connection to QuickBooks was lost and has been opened again")));
        // The next request goes on the new session.
        EXPECT_TRUE(c.Send(QStringLiteral("Account"), QStringLiteral("Query")));
        EXPECT_FALSE(c.channel.LastRequestLostConnection());
    }
}

// A connection that cannot be opened again, or is lost again before anything
// was answered, stops: nothing more is sent.
TEST(ConnectionRecovery, AConnectionThatCannotBeOpenedAgainStops) {
    struct Case {
        const char* name;
        QStringList script;
        int failOpensFrom;
        const char* why;
    };
    const Case cases[] = {
        {"reopen fails", {QStringLiteral("lost")}, 2, "the broker did not start"},
        {"lost again",
         {QStringLiteral("lost"), QStringLiteral("lost")},
         1000,
         "lost again before Reckon answered"},
    };
    for (const Case& k : cases) {
        Channel c;
        c.session.OpenCompanySession({QStringLiteral("c.qbw"), false});
        c.processor.script = k.script;
        c.processor.failOpensFrom = k.failOpensFrom;
        try {
            c.Send(QStringLiteral("Account"), QStringLiteral("Query"));
            ADD_FAILURE() << k.name << ": the run went on";
        } catch (const ConnectionNotRestored& error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("The connection to QuickBooks was lost and could not be opened again")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(k.why))) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QStringLiteral("sandbox")));
        }
    }
}

// Unattended, busy answers are waited for, each wait logged, until the waits
// would pass the window; 0 minutes gives up at once. Interactively the user
// chooses Retry or Cancel.
TEST(ConnectionRecovery, ABusyCompanyFileIsWaitedForWithinTheWindow) {
    struct Case {
        const char* name;
        int minutes;
        int busyCalls;
        bool sent;
        int waits;
    };
    const Case cases[] = {
        {"busy 3 times in a 1-minute window of 20-second waits", 1, 3, true, 3},
        {"busy beyond the window", 1, 4, false, 3},
        {"no window", 0, 1, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Channel c;
        c.channel.Busy().SetSettings({k.minutes, 20});
        c.session.OpenCompanySession({QStringLiteral("c.qbw"), false});
        for (int i = 0; i < k.busyCalls; ++i) c.processor.script.append(QStringLiteral("busy"));
        bool sent = false;
        try {
            sent = c.Send(QStringLiteral("Account"), QStringLiteral("Query"));
        } catch (const ProcessorBusy& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("Unable to lock.")))
                << error.message().toStdString();
            // What was interrupted; the operation says what that leaves.
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("Nothing more was sent to Reckon.")));
        }
        EXPECT_EQ(sent, k.sent);
        EXPECT_EQ(c.pauses.count(20000), k.waits);
        EXPECT_EQ(c.ui.messages.size(), k.waits);
        for (const UserMessage& m : c.ui.messages)
            EXPECT_EQ(m.backgroundLine,
                      QStringLiteral("Reckon is busy: Unable to lock. Trying again in 20 seconds."));
    }

    // The connect waits too; interactively Retry tries at once, Cancel gives up.
    Channel c(false);
    c.channel.Busy().SetSettings({15, 60});
    c.processor.busyOpens = 3;
    c.ui.answers = {true, false};
    EXPECT_THROW(c.session.OpenCompanySession({QStringLiteral("c.qbw"), false}), ProcessorBusy);
    EXPECT_EQ(c.ui.questions.size(), 2);
    EXPECT_TRUE(c.ui.questions.first().contains(QStringLiteral("A modal dialog box is showing.")));
    EXPECT_EQ(c.pauses, QList<int>{2000});
}

// tarvolaqb-sandbox serve from outside, as the test request processor speaks
// to it: frames over TCP on 127.0.0.1.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "gateway/com/BrokerProtocol.h"
#include "sandbox/ListImport.h"

using namespace tarvolaqb;
using com::Frame;

namespace {

class Serve {
public:
    explicit Serve(const QStringList& extra = {}) {
        process_.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-sandbox/tarvolaqb-sandbox"),
                       QStringList{QStringLiteral("serve"), QStringLiteral("0")} + extra);
        process_.waitForReadyRead(30000);
        port_ = QString::fromUtf8(process_.readLine()).trimmed().section(QLatin1Char(':'), -1).toUShort();
    }
    ~Serve() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // A reply to the request, or nothing when the connection dropped first.
    std::optional<Frame> Exchange(QTcpSocket& socket, const Frame& request) {
        if (socket.state() != QAbstractSocket::ConnectedState) {
            socket.connectToHost(QStringLiteral("127.0.0.1"), port_);
            if (!socket.waitForConnected(10000)) return std::nullopt;
        }
        const std::string bytes = com::EncodeFrame(request);
        socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket.waitForBytesWritten(10000);
        com::FrameDecoder decoder;
        for (;;) {
            if (std::optional<Frame> reply = decoder.Take()) return reply;
            if (!socket.waitForReadyRead(30000)) return std::nullopt;
            const QByteArray chunk = socket.readAll();
            decoder.Feed(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        }
    }

    quint16 Port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

std::string Envelope(const std::string& request) {
    return "<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">" +
           request + "</QBXMLMsgsRq></QBXML>";
}

}  // namespace

// The package's operations answer as frames; a document the package cannot
// parse is an error carrying its HRESULT; a dropped connection leaves the
// session for the client's next connection.
TEST(SandboxServe, AnswersFramesAndKeepsTheSessionAcrossADrop) {
    QTemporaryDir dir;
    const std::string company = dir.filePath(QStringLiteral("c.qbw")).toStdString();
    sandbox::CreateCompany(QString::fromStdString(company), true);
    Serve serve({QStringLiteral("--drop-on"), QStringLiteral("<JournalEntryQueryRq")});
    QTcpSocket socket;
    EXPECT_EQ(serve.Exchange(socket, {"OpenConnection2", "", "test", "1"}), (Frame{"ok", ""}));
    const std::optional<Frame> begun = serve.Exchange(socket, {"BeginSession", company, "2"});
    ASSERT_TRUE(begun && begun->size() == 2 && begun->at(0) == "ok");
    const std::string ticket = begun->at(1);

    EXPECT_EQ(serve.Exchange(socket,
                             {"ProcessRequest", ticket,
                              Envelope("<VendorQueryRq><FullName>Baker & Sons</FullName></VendorQueryRq>")}),
              (Frame{"error", "QuickBooks found an error when parsing the provided XML text stream.",
                     "0x80040400"}));
    EXPECT_EQ(serve.Exchange(socket, {"ProcessRequest", ticket, Envelope("<JournalEntryQueryRq/>")}),
              std::nullopt);

    QTcpSocket again;
    const std::optional<Frame> vendors =
        serve.Exchange(again, {"ProcessRequest", ticket,
                               Envelope("<VendorQueryRq><FullName>TarvolaAP</FullName></VendorQueryRq>")});
    ASSERT_TRUE(vendors && vendors->at(0) == "ok");
    EXPECT_NE(vendors->at(1).find("<Name>TarvolaAP</Name>"), std::string::npos) << vendors->at(1);
}

// A client that connects and says nothing is let go after the idle time, so
// the next client is served; a header announcing more than a frame may hold
// ends only that client's connection.
TEST(SandboxServe, AnIdleOrOversizedClientDoesNotBlockTheNext) {
    Serve serve({QStringLiteral("--idle-timeout"), QStringLiteral("1")});
    QTcpSocket idle;
    ASSERT_EQ(serve.Exchange(idle, {"OpenConnection2", "", "idle", "1"}), (Frame{"ok", ""}));
    // Connected, then silent: the next client waits for it only the idle time.
    QTcpSocket next;
    EXPECT_EQ(serve.Exchange(next, {"OpenConnection2", "", "next", "1"}), (Frame{"ok", ""}));
    next.disconnectFromHost();

    QTcpSocket huge;
    huge.connectToHost(QStringLiteral("127.0.0.1"), serve.Port());
    ASSERT_TRUE(huge.waitForConnected(10000));
    // Two texts, the second announced at 1 GiB.
    const char header[] = "\x02\0\0\0\x0f\0\0\0OpenConnection2\0\0\0\x40";
    huge.write(header, sizeof header - 1);
    huge.waitForBytesWritten(10000);
    EXPECT_FALSE(huge.waitForReadyRead(10000));
    EXPECT_NE(huge.state(), QAbstractSocket::ConnectedState);

    QTcpSocket after;
    EXPECT_EQ(serve.Exchange(after, {"OpenConnection2", "", "after", "1"}), (Frame{"ok", ""}));
}

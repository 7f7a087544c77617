/*
 * Serves the sandbox request processor over the broker frame protocol on localhost, one TCP client
 * at a time. SandboxOperations adapts the protocol's UTF-8 string operations to
 * SandboxRequestProcessor and turns LinkError into OperationError with an HRESULT. ServeCommand
 * feeds each connection's bytes to a FrameDecoder, answers every complete frame with AnswerFrame
 * and writes the encoded reply. The SandboxOperations object carries the open connection and
 * session between frames. It is replaced when a connection ends, unless that connection was
 * dropped deliberately, and also when a new client starts with OpenConnection2.
 */
#include "SandboxServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <new>

#include "core/LinkError.h"
#include "gateway/com/BrokerProtocol.h"
#include "sandbox/QbxmlStatus.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb::sandbox {
namespace {

using com::Frame;

// Sent only when the LinkError message equals ParseErrorMessage(), so clients can tell parse
// failures apart.
constexpr std::uint32_t kParseFailure = 0x80040400;  // the package's HRESULT for a document it cannot parse

// The sandbox processor with the protocol's UTF-8 text and its failures as
// HRESULTs.
class SandboxOperations : public com::ProcessorOperations {
public:
    // Every operation goes through Run; the void ones return an empty string that is discarded.
    void OpenConnection2(const std::string& appID, const std::string& appName, int connPref) override {
        Run([&] {
            processor_.OpenConnection2(Text(appID), Text(appName),
                                       static_cast<ConnectionPreference>(connPref));
            return std::string();
        });
    }
    std::string BeginSession(const std::string& qbFileName, int reqFileMode) override {
        return Run([&] { return processor_.BeginSession(Text(qbFileName), reqFileMode).toStdString(); });
    }
    std::string ProcessRequest(const std::string& ticket, const std::string& inputRequest) override {
        return Run([&] { return processor_.ProcessRequest(Text(ticket), Text(inputRequest)).toStdString(); });
    }
    void EndSession(const std::string& ticket) override {
        Run([&] {
            processor_.EndSession(Text(ticket));
            return std::string();
        });
    }
    void CloseConnection() override {
        Run([&] {
            processor_.CloseConnection();
            return std::string();
        });
    }

private:
    // fromStdString decodes the bytes as UTF-8.
    static QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

    template <typename Call>
    std::string Run(Call call) {
        try {
            return call();
        } catch (const LinkError& error) {
            const bool parse = error.message() == ParseErrorMessage();
            throw com::OperationError(error.message().toStdString(),
                                      parse ? kParseFailure : com::kUnspecifiedFailure);
        }
    }

    // Holds the connection and session state across a client's frames; replacing the enclosing
    // object discards it.
    SandboxRequestProcessor processor_;
};

// Blocks until the socket's buffer is empty. A failed wait means the client is gone, and false
// makes the caller stop answering.
bool WriteAll(QTcpSocket& socket, const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(-1)) return false;
    return true;
}

}  // namespace

namespace {

// The options after PORT.
struct ServeOptions {
    // An empty string means the option is off. Each trigger is cleared once it fires, so it fires
    // once per server run rather than once per connection.
    std::string dropOn;
    std::string endClientAfter;
    int idleSeconds = 300;
};

ServeOptions ReadOptions(const QStringList& args) {
    ServeOptions options;
    // Options are read in name/value pairs after PORT. For example, "0 --drop-on X" gives i=1,
    // name --drop-on, value X. A trailing name without a value throws, and a repeated option keeps
    // its last value.
    for (qsizetype i = 1; i < args.size(); i += 2) {
        const QString& name = args.at(i);
        if (i + 1 >= args.size()) throw LinkError(QStringLiteral("%1 needs a value.").arg(name));
        const QString value = args.at(i + 1);
        if (name == QLatin1String("--drop-on")) {
            options.dropOn = value.toStdString();
        } else if (name == QLatin1String("--end-client-after")) {
            options.endClientAfter = value.toStdString();
        } else if (name == QLatin1String("--idle-timeout")) {
            bool ok = false;
            options.idleSeconds = value.toInt(&ok);
            // Zero, negative and non-numeric values are rejected.
            if (!ok || options.idleSeconds < 1)
                throw LinkError(QStringLiteral("\"%1\" is not a number of seconds.").arg(value));
        } else {
            throw LinkError(QStringLiteral("Unknown option %1.").arg(name));
        }
    }
    return options;
}

// Matches only a three-element ProcessRequest frame whose request document contains text. Empty
// text never matches, so a cleared option stays off.
bool IsRequestContaining(const Frame& request, std::string& text) {
    return !text.empty() && request.front() == "ProcessRequest" && request.size() == 3 &&
           request[2].find(text) != std::string::npos;
}

}  // namespace

int ServeCommand(const QStringList& args, QTextStream& out) {
    if (args.isEmpty())
        throw LinkError(
            QStringLiteral("usage: tarvolaqb-sandbox serve PORT [--drop-on TEXT] [--end-client-after TEXT] "
                           "[--idle-timeout SECONDS]"));
    bool ok = false;
    // Port 0 is accepted: listen then picks a free port, and serverPort() reports the real one.
    const quint16 port = args.at(0).toUShort(&ok);
    if (!ok) throw LinkError(QStringLiteral("\"%1\" is not a port number.").arg(args.at(0)));
    ServeOptions options = ReadOptions(args);

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port))
        throw LinkError(
            QStringLiteral("Cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server.errorString()));
    // Qt::endl flushes, so a parent reading this line learns the port at once.
    out << "Listening on 127.0.0.1:" << server.serverPort() << Qt::endl;

    // Created outside the loop, so a session can outlive a dropped connection.
    auto operations = std::make_unique<SandboxOperations>();
    while (server.waitForNewConnection(-1)) {
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        com::FrameDecoder decoder;
        bool dropped = false;
        bool ended = false;
        bool first = true;
        try {
            // One connection at a time: a client silent for the idle time is
            // let go, so it cannot keep the next one waiting for ever.
            while (!dropped && !ended) {
                // This also returns false when the client disconnects; the state check warns only
                // for a client still connected but idle.
                if (!socket->waitForReadyRead(options.idleSeconds * 1000)) {
                    if (socket->state() == QAbstractSocket::ConnectedState)
                        qWarning("tarvolaqb-sandbox serve: a client idle for %d seconds was let go",
                                 options.idleSeconds);
                    break;
                }
                const QByteArray bytes = socket->readAll();
                // The decoder keeps partial frames across reads, so one read can yield zero, one
                // or several frames.
                decoder.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                while (std::optional<Frame> request = decoder.Take()) {
                    // A client that starts with a connection is a new one: a
                    // session a dropped connection left behind is not its own.
                    if (first && request->front() == "OpenConnection2")
                        operations = std::make_unique<SandboxOperations>();
                    first = false;
                    // Checked before answering, so the request never reaches the processor:
                    // nothing is committed and the session stays open.
                    if (IsRequestContaining(*request, options.dropOn)) {
                        options.dropOn.clear();
                        dropped = true;
                        break;
                    }
                    // The request is answered, and so committed, before the end-client check
                    // replaces the reply.
                    Frame reply = com::AnswerFrame(*request, *operations);
                    if (IsRequestContaining(*request, options.endClientAfter)) {
                        // Committed, and the answer never leaves: the client's process ends.
                        options.endClientAfter.clear();
                        reply = {"exit"};
                        ended = true;
                    }
                    // A failed write stops answering the remaining frames of this read.
                    if (!WriteAll(*socket, com::EncodeFrame(reply))) break;
                    if (ended) break;
                }
            }
        } catch (const com::ProtocolError& error) {
            // A malformed or oversized frame ends only this connection; the server goes on
            // accepting.
            qWarning("tarvolaqb-sandbox serve: %s", error.what());
        } catch (const std::bad_alloc&) {
            qWarning("tarvolaqb-sandbox serve: out of memory for a client's request; the client was let go");
        }
        // abort closes at once and discards anything unsent.
        socket->abort();
        // A dropped connection keeps its session for the client's reconnect; every other end
        // discards it.
        if (!dropped) operations = std::make_unique<SandboxOperations>();
    }
    // Reached only when waiting for a connection fails.
    throw LinkError(QStringLiteral("Serving stopped: %1").arg(server.errorString()));
}

}  // namespace tarvolaqb::sandbox

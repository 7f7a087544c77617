#include "SandboxServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "core/LinkError.h"
#include "gateway/com/BrokerProtocol.h"
#include "sandbox/QbxmlStatus.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb::sandbox {
namespace {

using com::Frame;

constexpr std::uint32_t kParseFailure = 0x80040400;  // the package's HRESULT for a document it cannot parse

// The sandbox processor with the protocol's UTF-8 text and its failures as
// HRESULTs.
class SandboxOperations : public com::ProcessorOperations {
public:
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

    SandboxRequestProcessor processor_;
};

bool WriteAll(QTcpSocket& socket, const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(-1)) return false;
    return true;
}

}  // namespace

int ServeCommand(const QStringList& args, QTextStream& out) {
    if (args.isEmpty())
        throw LinkError(QStringLiteral("usage: tarvolaqb-sandbox serve PORT [--drop-on TEXT]"));
    bool ok = false;
    const quint16 port = args.at(0).toUShort(&ok);
    if (!ok) throw LinkError(QStringLiteral("\"%1\" is not a port number.").arg(args.at(0)));
    const qsizetype dropIndex = args.indexOf(QStringLiteral("--drop-on"));
    std::string dropOn = dropIndex < 0 ? std::string() : args.value(dropIndex + 1).toStdString();

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port))
        throw LinkError(
            QStringLiteral("Cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server.errorString()));
    out << "Listening on 127.0.0.1:" << server.serverPort() << Qt::endl;

    auto operations = std::make_unique<SandboxOperations>();
    while (server.waitForNewConnection(-1)) {
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        com::FrameDecoder decoder;
        bool dropped = false;
        try {
            while (!dropped && socket->waitForReadyRead(-1)) {
                const QByteArray bytes = socket->readAll();
                decoder.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                while (std::optional<Frame> request = decoder.Take()) {
                    if (!dropOn.empty() && request->front() == "ProcessRequest" && request->size() == 3 &&
                        (*request)[2].find(dropOn) != std::string::npos) {
                        dropOn.clear();
                        dropped = true;
                        break;
                    }
                    if (!WriteAll(*socket, com::EncodeFrame(com::AnswerFrame(*request, *operations)))) break;
                }
            }
        } catch (const com::ProtocolError& error) {
            qWarning("tarvolaqb-sandbox serve: %s", error.what());
        }
        socket->abort();
        if (!dropped) operations = std::make_unique<SandboxOperations>();
    }
    throw LinkError(QStringLiteral("Serving stopped: %1").arg(server.errorString()));
}

}  // namespace tarvolaqb::sandbox

/*
 * Adapts the request processor port to a list of routes that carry frames to the accounting
 * package's COM server. Each operation builds a frame of its name and its arguments as UTF-8 text
 * and passes it to Call. Call sends the frame over the first remaining route and turns the reply
 * into a QString or into one of the link's exceptions. Until a call has succeeded, a route whose
 * server class cannot be created is dropped and the next one is tried. After the first success the
 * route stays fixed. RoutesOfThisMachine builds the list that the constructor takes.
 */
#include "gateway/com/ComRequestProcessor.h"

#include <QDir>

#include "core/LinkError.h"
#include "gateway/ProgramFolder.h"
#include "gateway/com/BrokerProcess.h"
#ifdef Q_OS_WIN
#include "gateway/com/DispatchOperations.h"
#endif

namespace tarvolaqb::com {
namespace {

std::string Utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

ComRequestProcessor::ComRequestProcessor(std::vector<std::unique_ptr<ProcessorRoute>> routes)
    : routes_(std::move(routes)) {
    // An empty list is refused here so that Call can always use routes_.front(). Call erases a
    // route only while more than one remains, so the list never becomes empty later.
    if (routes_.empty())
        throw LinkError(
            QStringLiteral("The QuickBooks XML Request Processor cannot be reached from this machine."));
}

ComRequestProcessor::~ComRequestProcessor() = default;

QString ComRequestProcessor::Call(const Frame& request) {
    for (;;) {
        // The same frame is resent on each pass of the loop, always over the current first route.
        const Frame reply = routes_.front()->Exchange(request);
        try {
            const std::string result = ReplyResult(reply);
            // attached_ is set once a reply has been read as a result. After that, failures no
            // longer drop routes, and a disconnected server is raised as ConnectionLost instead of
            // a plain LinkError.
            attached_ = true;
            return QString::fromStdString(result);
        } catch (const OperationError& error) {
            // With routes [in-process, broker], a first call whose in-process class cannot be
            // created erases the in-process route, and the loop resends the frame to the broker. A
            // failure on the last route falls through to the checks below.
            if (!attached_ && CannotCreateClass(error.hresult()) && routes_.size() > 1) {
                routes_.erase(routes_.begin());
                continue;
            }
            if (CompanyFileBusy(error.hresult())) throw ProcessorBusy(QString::fromUtf8(error.what()));
            if (attached_ && ServerDisconnected(error.hresult())) {
                // The next connection starts from a new server.
                routes_.front()->Reset();
                throw ConnectionLost(QString::fromUtf8(error.what()));
            }
            throw LinkError(QString::fromUtf8(error.what()));
        } catch (const ProtocolError& error) {
            throw LinkError(QString::fromUtf8(error.what()));
        }
    }
}

QString ComRequestProcessor::Route() const {
    // Stays empty until a call has succeeded, because until then the route that will serve is not
    // settled.
    return attached_ ? QString::fromStdString(routes_.front()->Describe()) : QString();
}

void ComRequestProcessor::OpenConnection2(const QString& appID, const QString& appName,
                                          ConnectionPreference connPref) {
    Call({"OpenConnection2", Utf8(appID), Utf8(appName), std::to_string(static_cast<int>(connPref))});
}

QString ComRequestProcessor::BeginSession(const QString& qbFileName, int reqFileMode) {
    return Call({"BeginSession", Utf8(qbFileName), std::to_string(reqFileMode)});
}

QString ComRequestProcessor::ProcessRequest(const QString& ticket, const QString& inputRequest) {
    return Call({"ProcessRequest", Utf8(ticket), Utf8(inputRequest)});
}

void ComRequestProcessor::EndSession(const QString& ticket) {
    Call({"EndSession", Utf8(ticket)});
}

void ComRequestProcessor::CloseConnection() {
    Call({"CloseConnection"});
}

std::vector<std::unique_ptr<ProcessorRoute>> RoutesOfThisMachine(const QString& programFolder,
                                                                 int replyTimeoutSeconds) {
    std::vector<std::unique_ptr<ProcessorRoute>> routes;
    // Empty pieces between separators are skipped here. Pieces made only of spaces are skipped in
    // the loop below, and every command is trimmed.
    QStringList brokers =
        qEnvironmentVariable("TARVOLAQB_RP_BROKER").split(QLatin1Char(';'), Qt::SkipEmptyParts);
#ifdef Q_OS_WIN
    // On Windows the in-process route always comes first. The default broker command is wrapped in
    // quotes so that a program folder with spaces stays one path.
    routes.push_back(std::make_unique<InProcessRoute>());
    if (brokers.isEmpty())
        brokers << QLatin1Char('"') +
                       QDir::toNativeSeparators(
                           ProgramFile(programFolder, QString::fromLatin1(kBroker32FileName))) +
                       QLatin1Char('"');
#else
    Q_UNUSED(programFolder);
#endif
    for (const QString& command : brokers)
        if (!command.trimmed().isEmpty())
            routes.push_back(std::make_unique<BrokerRoute>(command.trimmed(), replyTimeoutSeconds));
    return routes;
}

}  // namespace tarvolaqb::com

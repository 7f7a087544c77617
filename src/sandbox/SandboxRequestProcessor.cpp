#include "sandbox/SandboxRequestProcessor.h"

#include <QFile>
#include <QThread>
#include <QUuid>
#include <QtGlobal>

#include "core/LinkError.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/RequestDispatcher.h"

namespace tarvolaqb::sandbox {

SandboxOptions SandboxOptions::FromEnvironment() {
    SandboxOptions options;
    const QString latency = qEnvironmentVariable("TARVOLAQB_SANDBOX_LATENCY_MS").trimmed();
    if (!latency.isEmpty()) {
        bool ok = false;
        options.latencyMs = latency.toInt(&ok);
        if (!ok || options.latencyMs < 0)
            throw LinkError(QStringLiteral("TARVOLAQB_SANDBOX_LATENCY_MS must be a whole number of milliseconds, "
                                           "not \"%1\".")
                                .arg(latency));
    }
    options.faults = FaultPlan::Parse(qEnvironmentVariable("TARVOLAQB_SANDBOX_FAULTS"));
    options.requestLogPath = qEnvironmentVariable("TARVOLAQB_SANDBOX_REQUEST_LOG");
    return options;
}

SandboxRequestProcessor::SandboxRequestProcessor() : SandboxRequestProcessor(SandboxOptions::FromEnvironment()) {}

SandboxRequestProcessor::SandboxRequestProcessor(SandboxOptions options) : options_(std::move(options)) {}

SandboxRequestProcessor::~SandboxRequestProcessor() = default;

void SandboxRequestProcessor::OpenConnection2(const QString&, const QString&, ConnectionPreference) {
    connected_ = true;
}

QString SandboxRequestProcessor::BeginSession(const QString& qbFileName, int) {
    if (!connected_)
        throw LinkError(QStringLiteral("BeginSession was called before OpenConnection2: open a connection first."));
    if (company_)
        throw LinkError(QStringLiteral("A session with the company file %1 is already open: end it before beginning "
                                       "another.")
                            .arg(company_->path()));
    company_ = std::make_unique<CompanyFile>(qbFileName);
    ticket_ = QUuid::createUuid().toString();
    return ticket_;
}

void SandboxRequestProcessor::CheckTicket(const QString& ticket) const {
    if (!connected_) throw LinkError(QStringLiteral("The connection to the sandbox company is not open."));
    if (!company_) throw LinkError(QStringLiteral("No company file session is open: call BeginSession first."));
    if (ticket != ticket_) throw LinkError(QStringLiteral("The session ticket \"%1\" is not valid.").arg(ticket));
}

QString SandboxRequestProcessor::ProcessRequest(const QString& ticket, const QString& inputRequest) {
    CheckTicket(ticket);
    const int number = ++requestCount_;
    if (options_.latencyMs > 0) QThread::msleep(static_cast<unsigned long>(options_.latencyMs));
    Log(inputRequest);
    QString response;
    if (const std::optional<Fault> fault = options_.faults.For(number)) {
        if (fault->failProcessRequest) throw LinkError(fault->status.message);
        response = AnswerWithStatus(inputRequest, fault->status);
    } else {
        response = AnswerRequest(*company_, inputRequest);
    }
    Log(response);
    return response;
}

void SandboxRequestProcessor::EndSession(const QString& ticket) {
    CheckTicket(ticket);
    company_.reset();
    ticket_.clear();
}

void SandboxRequestProcessor::CloseConnection() {
    if (!connected_) throw LinkError(QStringLiteral("The connection to the sandbox company is not open."));
    if (company_) throw LinkError(QStringLiteral("The company file session is still open: end it before closing."));
    connected_ = false;
}

void SandboxRequestProcessor::Log(const QString& document) const {
    if (options_.requestLogPath.isEmpty()) return;
    QFile log(options_.requestLogPath);
    if (!log.open(QIODevice::Append)) {
        qWarning("The sandbox request log %s cannot be written: %s", qPrintable(options_.requestLogPath),
                 qPrintable(log.errorString()));
        return;
    }
    QByteArray bytes = document.toUtf8();
    if (!bytes.endsWith('\n')) bytes.append('\n');
    log.write(bytes);
}

}  // namespace tarvolaqb::sandbox

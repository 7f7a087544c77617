/*
 * Implements the connection, session and request calls over a local CompanyFile, with options read
 * from environment variables. OpenConnection2 must come first; BeginSession then opens the company
 * and issues a random ticket. ProcessRequest and EndSession require that ticket, and
 * CloseConnection requires the session to be ended. Around AnswerRequest, ProcessRequest adds
 * latency, logging, injected faults keyed by request number, and refusal of configured element
 * names.
 */
#include "sandbox/SandboxRequestProcessor.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>
#include <QtGlobal>
#include <cstdlib>

#include "core/LinkError.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/QbxmlStatus.h"
#include "sandbox/RequestDispatcher.h"

namespace tarvolaqb::sandbox {

SandboxOptions SandboxOptions::FromEnvironment() {
    SandboxOptions options;
    const QString latency = qEnvironmentVariable("TARVOLAQB_SANDBOX_LATENCY_MS").trimmed();
    // Example: "250" waits 250 ms; "100-400" waits 100 to 400 ms. "400-100", "-5" (its empty first
    // bound) and "1-2-3" all throw. An unset or blank variable leaves the defaults.
    if (!latency.isEmpty()) {
        const QStringList bounds = latency.split(QLatin1Char('-'));
        bool minOk = false;
        bool maxOk = true;
        options.latencyMs = bounds[0].trimmed().toInt(&minOk);
        options.latencyMaxMs = bounds.size() == 2 ? bounds[1].trimmed().toInt(&maxOk) : options.latencyMs;
        if (!minOk || !maxOk || bounds.size() > 2 || options.latencyMs < 0 ||
            options.latencyMaxMs < options.latencyMs)
            throw LinkError(
                QStringLiteral("TARVOLAQB_SANDBOX_LATENCY_MS must be a whole number of milliseconds or a "
                               "range MIN-MAX, not \"%1\".")
                    .arg(latency));
    }
    options.faults = FaultPlan::Parse(qEnvironmentVariable("TARVOLAQB_SANDBOX_FAULTS"));
    // A comma-separated list of element names; empty entries are skipped and each name is trimmed.
    for (const QString& element :
         qEnvironmentVariable("TARVOLAQB_SANDBOX_WITHOUT").split(QLatin1Char(','), Qt::SkipEmptyParts))
        options.missingElements.append(element.trimmed());
    options.requestLogPath = qEnvironmentVariable("TARVOLAQB_SANDBOX_REQUEST_LOG");
    return options;
}

SandboxRequestProcessor::SandboxRequestProcessor()
    : SandboxRequestProcessor(SandboxOptions::FromEnvironment()) {}

SandboxRequestProcessor::SandboxRequestProcessor(SandboxOptions options) : options_(std::move(options)) {}

SandboxRequestProcessor::~SandboxRequestProcessor() = default;

// Only records the application name, which keys the stored message sets; calling it again
// overwrites the name.
void SandboxRequestProcessor::OpenConnection2(const QString&, const QString& appName, ConnectionPreference) {
    connected_ = true;
    application_ = appName;
}

QString SandboxRequestProcessor::BeginSession(const QString& qbFileName, int) {
    if (!connected_)
        throw LinkError(
            QStringLiteral("BeginSession was called before OpenConnection2: open a connection first."));
    if (company_)
        throw LinkError(
            QStringLiteral("A session with the company file %1 is already open: end it before beginning "
                           "another.")
                .arg(company_->path()));
    company_ = std::make_unique<CompanyFile>(qbFileName);
    // Each session gets a fresh UUID as its ticket, so a ticket from an ended session no longer
    // matches.
    ticket_ = QUuid::createUuid().toString();
    return ticket_;
}

void SandboxRequestProcessor::CheckTicket(const QString& ticket) const {
    if (!connected_) throw LinkError(QStringLiteral("The connection to the sandbox company is not open."));
    if (!company_)
        throw LinkError(QStringLiteral("No company file session is open: call BeginSession first."));
    if (ticket != ticket_)
        throw LinkError(QStringLiteral("The session ticket \"%1\" is not valid.").arg(ticket));
}

void SandboxRequestProcessor::Wait() const {
    // With a range, the wait is drawn from latencyMs to latencyMaxMs inclusive; bounded excludes
    // its upper limit, hence the +1. The calling thread sleeps.
    const int ms =
        options_.latencyMaxMs > options_.latencyMs
            ? int(QRandomGenerator::global()->bounded(options_.latencyMs, options_.latencyMaxMs + 1))
            : options_.latencyMs;
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

QString SandboxRequestProcessor::ProcessRequest(const QString& ticket, const QString& inputRequest) {
    CheckTicket(ticket);
    // The counter advances after the ticket check and before anything else, so requests that then
    // fail still use up a number in the fault plan.
    const int number = ++requestCount_;
    Wait();
    Log(inputRequest);
    QString response;
    const std::optional<Fault> fault = options_.faults.For(number);
    // A Fail fault throws before the request is examined or run, so nothing changes.
    if (fault && fault->kind == Fault::Kind::Fail) throw LinkError(fault->status.message);
    // A lacking request type (TxnDelRq) comes with attributes, an element without.
    for (const QString& element : options_.missingElements)
        for (const QString& end : {QStringLiteral(">"), QStringLiteral("/>"), QStringLiteral(" ")})
            if (inputRequest.contains(QLatin1Char('<') + element + end)) throw LinkError(ParseErrorMessage());
    // A Status fault answers without running anything. Otherwise the request runs, and its changes
    // are committed inside AnswerRequest.
    if (fault && fault->kind == Fault::Kind::Status)
        response = AnswerWithStatus(inputRequest, fault->status);
    else
        response = AnswerRequest(*company_, inputRequest, application_);
    // The request's changes are committed: what follows is the window in
    // which an answer can be lost.
    if (fault && fault->kind == Fault::Kind::Die) std::_Exit(kDiedAfterCommitExitCode);
    // Throws after the commit, so the caller sees an error for a change that was applied.
    if (fault && fault->kind == Fault::Kind::LoseAnswer) throw LinkError(fault->status.message);
    if (fault && fault->kind == Fault::Kind::Drop) {
        // As when the package's broker ends: the session goes with the
        // answer, and the connection must be opened again.
        company_.reset();
        ticket_.clear();
        connected_ = false;
        throw ConnectionLost(fault->status.message);
    }
    // The second wait delays the answer just as the first delayed the request.
    Wait();
    Log(response);
    return response;
}

// Ending the session drops the company file but keeps the connection open.
void SandboxRequestProcessor::EndSession(const QString& ticket) {
    CheckTicket(ticket);
    company_.reset();
    ticket_.clear();
}

void SandboxRequestProcessor::CloseConnection() {
    if (!connected_) throw LinkError(QStringLiteral("The connection to the sandbox company is not open."));
    if (company_)
        throw LinkError(QStringLiteral("The company file session is still open: end it before closing."));
    connected_ = false;
}

void SandboxRequestProcessor::Log(const QString& document) const {
    // Each document is appended as UTF-8 with a trailing newline. A log that cannot be opened only
    // produces a warning, and the request goes on.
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

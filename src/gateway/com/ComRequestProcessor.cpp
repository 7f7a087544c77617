#include "gateway/com/ComRequestProcessor.h"

#include "core/LinkError.h"
#include "gateway/com/DispatchClient.h"

namespace tarvolaqb::com {
namespace {

template <typename Operation>
auto Translated(Operation operation) {
    try {
        return operation();
    } catch (const DispatchError& error) {
        throw LinkError(QString::fromUtf8(error.what()));
    }
}

}  // namespace

ComRequestProcessor::ComRequestProcessor() : client_(std::make_unique<RequestProcessorClient>()) {}
ComRequestProcessor::~ComRequestProcessor() = default;

void ComRequestProcessor::OpenConnection2(const QString& appID, const QString& appName,
                                          ConnectionPreference connPref) {
    Translated([&] {
        client_->OpenConnection2(appID.toStdWString(), appName.toStdWString(), static_cast<int>(connPref));
        return 0;
    });
}

QString ComRequestProcessor::BeginSession(const QString& qbFileName, int reqFileMode) {
    return Translated([&] { return QString::fromStdWString(client_->BeginSession(qbFileName.toStdWString(), reqFileMode)); });
}

QString ComRequestProcessor::ProcessRequest(const QString& ticket, const QString& inputRequest) {
    return Translated([&] {
        return QString::fromStdWString(client_->ProcessRequest(ticket.toStdWString(), inputRequest.toStdWString()));
    });
}

void ComRequestProcessor::EndSession(const QString& ticket) {
    Translated([&] {
        client_->EndSession(ticket.toStdWString());
        return 0;
    });
}

void ComRequestProcessor::CloseConnection() {
    Translated([&] {
        client_->CloseConnection();
        return 0;
    });
}

}  // namespace tarvolaqb::com

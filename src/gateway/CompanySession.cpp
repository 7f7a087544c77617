#include "gateway/CompanySession.h"

#include <QThread>

#include "core/LinkError.h"
#include "core/WorkingDialog.h"

namespace tarvolaqb {

namespace {

const QString kAppName = QStringLiteral("Tarvola - Quickbooks Accounting Link");
constexpr int kFileModeDoNotCare = 2;

}  // namespace

CompanySession::CompanySession(RequestChannel& channel, ListQuery& lists, Pause pause)
    : channel_(channel), lists_(lists), pause_(std::move(pause)) {
    if (!pause_) pause_ = [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
}

void CompanySession::OpenCompanySession(const SessionSettings& settings) {
    WorkingDialog working(channel_.Ui(), QStringLiteral("Connecting to Reckon"));
    RequestProcessor* processor = channel_.Processor();
    if (!processor) throw LinkError(QStringLiteral("The request processor is not connected."));
    QString& ticket = channel_.SessionTicket();
    if (sessionOpen_) {
        if (!ticket.trimmed().isEmpty()) {
            processor->EndSession(ticket);
            ticket.clear();
        }
        processor->CloseConnection();
        sessionOpen_ = false;
    }
    pause_(kReconnectPauseMs);
    processor->OpenConnection2(
        QString(), kAppName,
        settings.remoteConnection ? ConnectionPreference::RemoteDataSharing : ConnectionPreference::Local);
    sessionOpen_ = true;
    if (ticket.trimmed().isEmpty())
        ticket = processor->BeginSession(settings.companyFile, kFileModeDoNotCare);
}

bool CompanySession::CheckLinkCustomer() {
    lists_.RunQuery(QStringLiteral("Customer"),
                    QStringLiteral("NameRangeFilter;FromName=Tarvola\rNameRangeFilter;ToName=Tarvola"));
    const bool exists = lists_.DataSet().RecordCount() > 0;
    channel_.Ui().SetCustomerWarningVisible(!exists);
    return exists;
}

void CompanySession::EndCompanySession() {
    QString& ticket = channel_.SessionTicket();
    if (ticket.trimmed().isEmpty() || !channel_.Processor()) return;
    channel_.Processor()->EndSession(ticket);
    ticket.clear();
}

}  // namespace tarvolaqb

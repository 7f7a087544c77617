/*
 * Opens, reopens and ends the session with the company file on the channel's request processor,
 * and checks for the link customer. The constructor shares one pause with the channel's BusyWait
 * and registers ReopenLostSession as the channel's reconnect handler, so a lost connection is
 * handled here. OpenCompanySession remembers its settings for that reopening and keeps the ticket
 * in the channel, where EndCompanySession later finds it.
 */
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
    // With no pause given, the default blocks the calling thread.
    if (!pause_) pause_ = [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
    channel_.Busy().SetPause(pause_);
    // The handler keeps this object's address, so this object must stay alive for as long as the
    // channel can call it.
    channel_.SetReconnect([this] { ReopenLostSession(); });
}

void CompanySession::OpenCompanySession(const SessionSettings& settings) {
    WorkingDialog working(channel_.Ui(), QStringLiteral("Connecting to Reckon"));
    RequestProcessor* processor = channel_.Processor();
    if (!processor) throw LinkError(QStringLiteral("The request processor is not connected."));
    QString& ticket = channel_.SessionTicket();
    // A session already open is closed first: its ticket is ended when it is not blank, then the
    // connection is closed.
    if (sessionOpen_) {
        if (!ticket.trimmed().isEmpty()) {
            processor->EndSession(ticket);
            ticket.clear();
        }
        processor->CloseConnection();
        sessionOpen_ = false;
    }
    settings_ = settings;
    pause_(kReconnectPauseMs);
    BusyWait& busy = channel_.Busy();
    // A busy company file is waited for; when BusyWait gives up, ProcessorBusy escapes and
    // sessionOpen_ stays false.
    busy.Run([&] {
        processor->OpenConnection2(QString(), kAppName,
                                   settings.remoteConnection ? ConnectionPreference::RemoteDataSharing
                                                             : ConnectionPreference::Local);
    });
    // This is set before BeginSession, so if that call fails the next open still closes the
    // connection.
    sessionOpen_ = true;
    // A nonblank ticket is kept; ReopenLostSession clears it first so that a new session is begun.
    if (ticket.trimmed().isEmpty())
        ticket = busy.Run([&] { return processor->BeginSession(settings.companyFile, kFileModeDoNotCare); });
    channel_.ConnectionOpened();
}

void CompanySession::ReopenLostSession() {
    if (!settings_) throw LinkError(QStringLiteral("No session with the company file was open."));
    // The ticket and the connection went with the broker; nothing is left to end.
    channel_.SessionTicket().clear();
    sessionOpen_ = false;
    // sessionOpen_ is already false, so the open skips ending and closing what was lost.
    OpenCompanySession(*settings_);
}

bool CompanySession::CheckLinkCustomer() {
    // The range runs from "Tarvola" to "Tarvola", so it selects that one customer name.
    lists_.RunQuery(QStringLiteral("Customer"),
                    QStringLiteral("NameRangeFilter;FromName=Tarvola\rNameRangeFilter;ToName=Tarvola"));
    const bool exists = lists_.DataSet().RecordCount() > 0;
    channel_.Ui().SetCustomerWarningVisible(!exists);
    return exists;
}

void CompanySession::EndCompanySession() {
    QString& ticket = channel_.SessionTicket();
    // With no ticket or no processor there is nothing to end; the connection is not closed here.
    if (ticket.trimmed().isEmpty() || !channel_.Processor()) return;
    channel_.Processor()->EndSession(ticket);
    ticket.clear();
}

}  // namespace tarvolaqb

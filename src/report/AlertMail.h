#pragma once

#include <QString>
#include <QStringList>

#include "report/RunRecord.h"

namespace tarvolaqb {

// The optional alert after an unattended run, read from the [Alert] group of
// "aclink.ini" next to the program, as an administrator writes it by hand:
//   Host, Port, Tls (none | starttls | implicit), User, Password, From,
//   To (addresses separated by commas or semicolons, quoted or not),
//   When (failure | always), TimeoutSeconds (at most 300).
// No alert is sent without a host, a sender and a recipient. The password is
// only ever handed to the mail library, never logged or shown.
struct AlertSettings {
    enum class Tls { None, StartTls, Implicit };

    QString host;
    int port = 25;
    Tls tls = Tls::StartTls;
    QString user;
    QString password;
    QString from;
    QStringList to;
    bool always = false;
    int timeoutSeconds = 30;
    // What is wrong with the group as written (missing, unknown or
    // out-of-range keys), one log line each; empty without a group.
    QStringList problems;

    static AlertSettings Load(const QString& programFolder);
    bool Configured() const { return !host.isEmpty() && !from.isEmpty() && !to.isEmpty(); }
    // Whether a run that ended with this exit status calls for the alert.
    bool Wanted(int exitStatus) const { return Configured() && (always || exitStatus != 0); }
};

// Subject and text of the alert: the company file and the outcome; the
// summary, every batch's outcome and the rejected rows with what to do.
constexpr int kMaxAlertTimeoutSeconds = 300;

QString AlertSubject(const RunRecord& record, int exitStatus);
QString AlertBody(const RunRecord& record, int exitStatus);

// Sends one message with the HTML report attached (when it exists) through
// the SMTP server of the settings, within their time-out. Returns empty on
// success, otherwise the log line that says why it was not sent. A header
// value holding a control character (a line break would start a header of
// its own) and a login over Tls=none to another machine are refused.
QString SendAlertMail(const AlertSettings& settings, const RunRecord& record, int exitStatus,
                      const QString& reportPath);

// The set-up check of the alert: connects to the SMTP server of the
// settings, verifies its TLS certificate and logs in, and sends nothing.
// With `sendTest`, one short test message to the configured addresses.
// Returns empty when the server took it all, otherwise why not.
QString CheckAlertServer(const AlertSettings& settings, bool sendTest);
inline constexpr char kTestAlertSubject[] = "Tarvola - Reckon link: test message from the set-up check";

}  // namespace tarvolaqb

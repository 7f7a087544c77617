#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

constexpr int kMaxAlertTimeoutSeconds = 300;

// The optional alert after an unattended operation, read from the [Alert] group of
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

}  // namespace tarvolaqb

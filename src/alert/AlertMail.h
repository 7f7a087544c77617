#pragma once

#include <QString>

#include "report/OperationRecord.h"
#include "settings/AlertSettings.h"

namespace tarvolaqb {

// Subject and text of the alert: the company file, the operation and its
// outcome; the summary and what the administrator must see of it.
QString AlertSubject(const OperationRecord& record);
QString AlertBody(const OperationRecord& record);

// Sends one message with the HTML report attached (when it exists) through
// the SMTP server of the settings, within their time-out. Returns empty on
// success, otherwise the log line that says why it was not sent. A header
// value holding a control character (a line break would start a header of
// its own) and a login over Tls=none to another machine are refused.
QString SendAlertMail(const AlertSettings& settings, const OperationRecord& record,
                      const QString& reportPath);

// The set-up check of the alert: connects to the SMTP server of the
// settings, verifies its TLS certificate and logs in, and sends nothing.
// With `sendTest`, one short test message to the configured addresses.
// Returns empty when the server took it all, otherwise why not.
QString CheckAlertServer(const AlertSettings& settings, bool sendTest);
inline constexpr char kTestAlertSubject[] = "Tarvola - Reckon link: test message from the set-up check";

}  // namespace tarvolaqb

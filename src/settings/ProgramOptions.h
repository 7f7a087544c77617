#pragma once

#include <QString>

#include "core/RequestProcessor.h"

namespace tarvolaqb {

// Options that used to be built into the program, read from "aclink.ini" next
// to the executable ([Link] DatabasePassword=..., SiteRoot=https://...,
// HoldBatchesWithProblems=true) as a person writes it (IniFile). The
// program never logs or shows the password; a password in the credential
// store wins over this one (Secrets), and only `tarvolaqb SECRETS` and the
// alert password field edit this file, to take passwords out of it.
struct ProgramOptions {
    // The staging database password; the engine's default when not set.
    QString DatabasePassword = QStringLiteral("masterkey");
    // The maker's web site (scheme and host, no trailing slash) that the update
    // page and the download paths are appended to. Only an https address is taken.
    QString SiteRoot = QStringLiteral("https://www.harrowfield.co.nz");
    // Background runs leave a batch whose pre-flight check found problems in
    // Pending instead of posting it (HoldBatchesWithProblems=true).
    bool HoldBatchesWithProblems = false;
    // A busy company file (open elsewhere, locked, a dialog showing in the
    // package): unattended runs wait up to this many minutes in all, trying
    // again every BusyRetryIntervalSeconds; 0 gives up at once.
    int BusyRetryMinutes = 15;
    int BusyRetryIntervalSeconds = 60;
    // The package's answer to one call is awaited this long before the
    // connection is taken as lost (a stalled broker).
    int ReplyTimeoutSeconds = kDefaultReplyTimeoutSeconds;
    // A window-less operation that finds another link at work in the program
    // folder waits this long for it to end; 0 does not wait.
    int WaitForOtherRunMinutes = 30;

    static QString FileName() { return QStringLiteral("aclink.ini"); }
    // The options of the program folder; defaults for whatever the file lacks.
    static ProgramOptions Load(const QString& sProgramFolder);
};

}  // namespace tarvolaqb

/*
 * Runs a Python SMTP test server as a child process for as long as a LocalSmtpServer object lives,
 * and exposes its port and the mail it saved. SmtpPython picks the first interpreter that can
 * import aiosmtpd. The constructor passes the script a mode, a port-file path, the mail-file path
 * and a password, then waits for the port file. SKIP_WITHOUT_AIOSMTPD skips a test when no such
 * interpreter exists.
 */
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ProgramRun.h"

namespace tarvolaqb::e2e {

// The Python with the distribution's aiosmtpd: the system's own.
inline QString SmtpPython() {
    // The system path is tried first, then whatever FindTool finds; an empty candidate is skipped.
    for (const QString& python :
         {QStringLiteral("/usr/bin/python3"), FindTool({QStringLiteral("python3")})}) {
        if (python.isEmpty()) continue;
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        // A probe that times out or fails the import moves on to the next candidate; if none
        // passes, the empty string is returned.
        if (probe.waitForFinished(30000) && probe.exitCode() == 0) return python;
    }
    return {};
}

// smtp_server.py in one mode, for as long as it lives; "accept" takes the
// login "alert" with this password.
class LocalSmtpServer {
public:
    explicit LocalSmtpServer(const QString& mode, const QString& password = QStringLiteral("secret")) {
        process_.start(SmtpPython(), {QStringLiteral(TARVOLAQB_SOURCE_DIR "/tests/e2e/smtp_server.py"), mode,
                                      dir_.filePath(QStringLiteral("port")), MailFile(), password});
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 ms, for at most 30 s, until the port file exists.
        while (waited.elapsed() < 30000 && !QFile::exists(dir_.filePath(QStringLiteral("port"))))
            QThread::msleep(50);
        QFile file(dir_.filePath(QStringLiteral("port")));
        // If the file never appears or cannot be read, port_ stays 0; text that is not a number
        // also gives 0.
        if (file.open(QIODevice::ReadOnly)) port_ = file.readAll().toInt();
    }
    ~LocalSmtpServer() {
        // Waits up to 5 s so the server does not outlive the test that started it.
        process_.kill();
        process_.waitForFinished(5000);
    }
    int Port() const { return port_; }
    QString MailFile() const { return dir_.filePath(QStringLiteral("mail.eml")); }
    QByteArray Mail() const {
        QFile file(MailFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

inline constexpr const char* kNoSmtpServer = "python3-aiosmtpd is not installed (scripts/install-deps.sh)";

#define SKIP_WITHOUT_AIOSMTPD() \
    if (SmtpPython().isEmpty()) GTEST_SKIP() << kNoSmtpServer

}  // namespace tarvolaqb::e2e

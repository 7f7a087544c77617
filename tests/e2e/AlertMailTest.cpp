#include <gtest/gtest.h>

#include <QFile>

#include "LinkFolder.h"
#include "LocalSmtpServer.h"
#include "ProgramRun.h"

// The alert e-mail after an unattended run that did not end with 0, sent by
// the real program to a local SMTP server that this test starts.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

// The demo folder (batch TVL_1002 fails) with an alert to the local server.
void AddDemoWithAlert(const LinkFolder& folder, int port, const QString& password, int timeoutSeconds = 20) {
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    WriteIniGroup(folder, QStringLiteral("Alert"),
                  {{QStringLiteral("Host"), QStringLiteral("127.0.0.1")},
                   {QStringLiteral("Port"), QString::number(port)},
                   {QStringLiteral("Tls"), QStringLiteral("none")},
                   {QStringLiteral("User"), QStringLiteral("alert")},
                   {QStringLiteral("Password"), password},
                   {QStringLiteral("From"), QStringLiteral("link@example.com")},
                   {QStringLiteral("To"), QStringLiteral("admin@example.com, books@example.com")},
                   {QStringLiteral("TimeoutSeconds"), QString::number(timeoutSeconds)}});
}

}  // namespace

TEST(AlertMail, AFailedRunSendsOneMessageWithTheReportAttached) {
    SKIP_WITHOUT_AIOSMTPD();
    LocalSmtpServer server(QStringLiteral("accept"));
    ASSERT_GT(server.Port(), 0);
    LinkFolder folder;
    AddDemoWithAlert(folder, server.Port(), QStringLiteral("secret"));
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_FALSE(run.Joined().contains(QStringLiteral("secret")));

    const QByteArray mail = server.Mail();
    EXPECT_EQ(mail.count("X-Envelope-From:"), 1) << mail.toStdString();
    EXPECT_TRUE(mail.contains("X-Envelope-To: admin@example.com,books@example.com"));
    EXPECT_TRUE(mail.contains(
        "Subject: Tarvola - Reckon link: DemoCompany.qbs: run completed with failures (exit status 3)"))
        << mail.left(2000).toStdString();
    EXPECT_TRUE(mail.contains("Content-Type: text/html"));
    EXPECT_TRUE(mail.contains(".html\"")) << "the report goes as a named attachment";
    EXPECT_TRUE(mail.contains("Content-Transfer-Encoding: base64"));
    EXPECT_TRUE(mail.contains("ADJ-0042"));
    EXPECT_TRUE(mail.contains("What to do: Map cost centre 9990"));
}

// A refused login and a server that never answers: the log says the alert
// was not sent, within the time-out, and the run's exit status stays 3.
TEST(AlertMail, AFailedSendIsLoggedAndChangesNothingElse) {
    SKIP_WITHOUT_AIOSMTPD();
    struct FailedSend {
        const char* mode;
        const char* password;
        int timeoutSeconds;
    };
    for (const FailedSend& send :
         {FailedSend{"refuse", "wrong-secret", 20}, FailedSend{"silent", "secret", 3}}) {
        LocalSmtpServer server(QLatin1String(send.mode));
        ASSERT_GT(server.Port(), 0) << send.mode;
        LinkFolder folder;
        AddDemoWithAlert(folder, server.Port(), QLatin1String(send.password), send.timeoutSeconds);
        const ProgramRun run = RunProgram(folder);
        EXPECT_EQ(run.exitCode, 3) << send.mode;
        EXPECT_TRUE(run.log.last().startsWith(QStringLiteral("The alert e-mail could not be sent: ")))
            << send.mode << "\n"
            << run.Joined().toStdString();
        EXPECT_FALSE(run.Joined().contains(QLatin1String(send.password))) << send.mode;
        EXPECT_TRUE(server.Mail().isEmpty()) << send.mode;
    }
}

// A run that ended with 0 sends nothing unless the settings ask for always.
TEST(AlertMail, ASuccessfulRunSendsOnlyWhenAskedAlways) {
    SKIP_WITHOUT_AIOSMTPD();
    LocalSmtpServer server(QStringLiteral("accept"));
    ASSERT_GT(server.Port(), 0);
    LinkFolder folder;
    AddDemoWithAlert(folder, server.Port(), QStringLiteral("secret"));
    QFile::remove(folder.Pending() + QStringLiteral("TVL_1002.dat"));
    ASSERT_EQ(RunProgram(folder).exitCode, 0);
    EXPECT_TRUE(server.Mail().isEmpty());

    WriteIniGroup(folder, QStringLiteral("Alert"), {{QStringLiteral("When"), QStringLiteral("always")}});
    ASSERT_EQ(RunProgram(folder).exitCode, 0);
    EXPECT_TRUE(server.Mail().contains(
        "Subject: Tarvola - Reckon link: DemoCompany.qbs: run completed (exit status 0)"));
}

// aclink.ini written by hand as the README shows it (an unquoted list, a
// comment after a value) reaches both addresses in one message; a misnamed
// key is logged with what is missing, and nothing is sent.
TEST(AlertMail, AHandWrittenGroupAsTheReadmeShowsIt) {
    SKIP_WITHOUT_AIOSMTPD();
    LocalSmtpServer server(QStringLiteral("accept"));
    ASSERT_GT(server.Port(), 0);
    for (const bool misnamed : {false, true}) {
        SCOPED_TRACE(misnamed ? "misnamed To" : "as the README shows it");
        LinkFolder folder;
        for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"})
            folder.AddDemoBatch(QLatin1String(name));
        QFile ini(folder.Folder() + QStringLiteral("aclink.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append | QIODevice::Text));
        ini.write(QStringLiteral(
                      "\n[Alert]\nHost=127.0.0.1\nPort=%1\nTls=none               ; a server on this "
                      "machine\nUser=alert\nPassword=secret\nFrom=link@example.com\n%2=admin@example.com, "
                      "books@example.com\nWhen=failure           ; failure | always\nTimeoutSeconds=20\n")
                      .arg(server.Port())
                      .arg(misnamed ? QStringLiteral("Too") : QStringLiteral("To"))
                      .toUtf8());
        ini.close();
        const ProgramRun run = RunProgram(folder);
        EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
        const QByteArray mail = server.Mail();
        if (misnamed) {
            EXPECT_TRUE(mail.isEmpty());
            EXPECT_EQ(run.log.filter(QStringLiteral("has no To: no alert is sent")).size(), 1)
                << run.Joined().toStdString();
            EXPECT_EQ(run.log.filter(QStringLiteral("has unknown keys: Too")).size(), 1);
            continue;
        }
        EXPECT_EQ(mail.count("X-Envelope-From:"), 1) << mail.left(2000).toStdString();
        EXPECT_TRUE(mail.contains("X-Envelope-To: admin@example.com,books@example.com"))
            << mail.left(2000).toStdString();
        QFile::remove(server.MailFile());
    }
}

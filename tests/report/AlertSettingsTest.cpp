/*
 * Checks how AlertSettings::Load reads an [Alert] group written by hand, covering list separators,
 * quotes, trailing comments, key case and CRLF line ends, and how it lists missing, unknown or
 * out-of-range keys as problems. It also checks that SendAlertMail refuses some messages before it
 * opens any connection. Every file case writes aclink.ini into a fresh temporary directory and
 * loads settings from that directory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "alert/AlertMail.h"
#include "report/RunRecord.h"

// The [Alert] group as administrators write it by hand, and what the alert
// refuses to send.
using namespace tarvolaqb;

namespace {

// Load reads the file before returning, so it is done with it before the temporary directory is
// removed when dir goes out of scope.
AlertSettings LoadText(const QByteArray& text) {
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("aclink.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text);
    ini.close();
    return AlertSettings::Load(dir.path());
}

// A [Link] group comes first to show that only [Alert] is read; the Tls value carries a comment
// after blanks that must be stripped; every case appends its own To line.
const QByteArray kGroup =
    "[Link]\nHoldBatchesWithProblems=false\n\n[Alert]\nHost=smtp.example.com\n"
    "Port=587\nTls=starttls           ; none | starttls | implicit (port 465)\n"
    "From=link@example.com\n";

}  // namespace

// In these cases a ';' with blanks before it starts a comment, while one right after an address
// separates it from the next address.
TEST(AlertSettings, ToIsReadAsWrittenByHand) {
    const QStringList both{QStringLiteral("admin@example.com"), QStringLiteral("books@example.com")};
    const struct {
        const char* to;
        QStringList addresses;
    } cases[] = {
        {"To=admin@example.com, books@example.com", both},
        {"To=\"admin@example.com, books@example.com\"", both},
        {"To=admin@example.com; books@example.com", both},
        {"To=admin@example.com,books@example.com   ; the bookkeepers", both},
        {"To=\"admin@example.com\", \"books@example.com\"", both},
        {"to=admin@example.com", {QStringLiteral("admin@example.com")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // Every case shares the Tls and Port lines, so each run also checks that they survive the
        // To variations.
        const AlertSettings settings = LoadText(kGroup + c.to + "\n");
        EXPECT_EQ(settings.to, c.addresses);
        EXPECT_EQ(settings.tls, AlertSettings::Tls::StartTls);
        EXPECT_EQ(settings.port, 587);
    }
    // The README's example as it stands.
    const AlertSettings readme = LoadText(
        "[Alert]\nHost=smtp.example.com\nPort=587\nTls=starttls           ; none | starttls | implicit (port "
        "465)\nUser=link@example.com\nPassword=p;w\nFrom=link@example.com\nTo=admin@example.com, "
        "books@example.com\nWhen=failure           ; failure | always\nTimeoutSeconds=30\n");
    EXPECT_EQ(readme.to, both);
    // The ';' in "p;w" has no blank before it, so it stays part of the password.
    EXPECT_EQ(readme.password, QStringLiteral("p;w"));
    EXPECT_EQ(readme.timeoutSeconds, 30);
    // When=failure, followed by a comment, leaves always false.
    EXPECT_FALSE(readme.always);
    EXPECT_TRUE(readme.problems.isEmpty()) << readme.problems.join('\n').toStdString();
    EXPECT_TRUE(readme.Configured());
}

// Every value but the words and numbers is taken whole: a password or a
// sender's name keeps its commas, semicolons and '#'.
TEST(AlertSettings, ValuesAreTakenWholeAsWrittenByHand) {
    const struct {
        const char* line;
        QString password;
        QString user;
    } cases[] = {
        {"Password=s3cret,with;marks\r\nUser=alert", QStringLiteral("s3cret,with;marks"),
         QStringLiteral("alert")},
        {"Password = \"  spaced; #quoted \" \r\nUser=a;b@example.com", QStringLiteral("  spaced; #quoted "),
         QStringLiteral("a;b@example.com")},
        {"PASSWORD=x=y\r\nuser=\"alert\"", QStringLiteral("x=y"), QStringLiteral("alert")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // CRLF line ends throughout, and a Port followed by a blank and a comment still reads as
        // 2525.
        const AlertSettings settings =
            LoadText(kGroup + "To=a@example.com\r\n" + c.line + "\r\nPort=2525 ; test\r\n");
        EXPECT_EQ(settings.password, c.password);
        EXPECT_EQ(settings.user, c.user);
        EXPECT_EQ(settings.port, 2525);
        // The cases cover blanks around '=' with quotes keeping the inner blanks and '#', keys in
        // any letter case, and a value that holds another '='.
        EXPECT_TRUE(settings.problems.isEmpty()) << settings.problems.join('\n').toStdString();
    }
}

// A group that cannot send says what is missing or unknown, once each; a
// file without the group says nothing.
TEST(AlertSettings, AnIncompleteGroupSaysWhatIsMissing) {
    EXPECT_TRUE(LoadText("[Link]\nHoldBatchesWithProblems=true\n").problems.isEmpty());
    // Recipients is not a known key, so To is missing; 86400 seconds is lowered to
    // kMaxAlertTimeoutSeconds, and the problems come in the order timeout, To, unknown keys.
    const AlertSettings misnamed = LoadText(kGroup + "Recipients=admin@example.com\nTimeoutSeconds=86400\n");
    EXPECT_FALSE(misnamed.Configured());
    EXPECT_EQ(misnamed.timeoutSeconds, kMaxAlertTimeoutSeconds);
    EXPECT_EQ(
        misnamed.problems,
        (QStringList{QStringLiteral("The [Alert] group of aclink.ini has TimeoutSeconds=86400; at most 300 "
                                    "is used"),
                     QStringLiteral("The [Alert] group of aclink.ini has no To: no alert is sent"),
                     QStringLiteral("The [Alert] group of aclink.ini has unknown keys: Recipients (known: "
                                    "Host, Port, Tls, User, Password, From, To, When, TimeoutSeconds)")}));
}

// Nothing reaches a server when a header would carry a line break or a login
// would cross the network unencrypted; the log line says which.
TEST(AlertSettings, UnsafeMessagesAreRefusedBeforeAnyConnection) {
    AlertSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    // Port 1 on this machine has no listener, so reaching the expected refusal text shows no
    // connection was tried first.
    settings.port = 1;  // nothing listens: a refusal must come first
    settings.tls = AlertSettings::Tls::None;
    settings.from = QStringLiteral("link@example.com");
    settings.to = {QStringLiteral("admin@example.com")};
    RunRecord record;
    record.companyFile = QStringLiteral("C:/Books/Demo.qbw");

    RunRecord injected = record;
    // A CR LF in the company file name, which becomes the subject, would start a new Bcc header.
    injected.companyFile = QStringLiteral("C:/Books/Demo\r\nBcc: someone@example.net.qbw");
    EXPECT_EQ(SendAlertMail(settings, injected, {}),
              QStringLiteral("The alert e-mail was not sent: the subject (the company file's name) holds a "
                             "control character"));
    AlertSettings badTo = settings;
    badTo.to = {QStringLiteral("admin@example.com\r\nBcc: someone@example.net")};
    EXPECT_EQ(SendAlertMail(badTo, record, {}),
              QStringLiteral("The alert e-mail was not sent: To holds a control character"));
    AlertSettings remoteLogin = settings;
    remoteLogin.host = QStringLiteral("smtp.example.com");
    remoteLogin.user = QStringLiteral("link");
    remoteLogin.password = QStringLiteral("secret");
    // A remote host with a login over Tls=None is refused, and the message must not repeat the
    // password.
    const QString refused = SendAlertMail(remoteLogin, record, {});
    EXPECT_TRUE(refused.startsWith(QStringLiteral("The alert e-mail was not sent: a login over Tls=none")))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("secret")));
    // The same login to this machine goes ahead (and fails to connect here).
    remoteLogin.host = QStringLiteral("localhost");
    // To localhost the login goes ahead and then fails on port 1, which gives the "could not be
    // sent" message instead of a refusal.
    EXPECT_TRUE(SendAlertMail(remoteLogin, record, {})
                    .startsWith(QStringLiteral("The alert e-mail could not be sent: ")));
}

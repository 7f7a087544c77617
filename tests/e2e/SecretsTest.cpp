#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>

#include "FileBytes.h"
#include "LinkFolder.h"
#include "LocalSmtpServer.h"
#include "ProgramRun.h"
#include "RunWindow.h"
#include "WidgetTestSupport.h"
#include "app/ButtonPanel.h"
#include "settings/SecretStore.h"
#include "settings/Secrets.h"
#include "settings/SettingsRecord.h"
#include "settings/ui/SetupPage.h"
#include "updates/ui/WebUpdates.h"

// The passwords in the platform's credential store. The Keyring tests run
// under with-keyring.sh, against a real Secret Service on a private bus; the
// NoStore tests give the program a session bus address that leads nowhere.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

const QString kDatabasePassword = QStringLiteral("Db-Pw-4417");
// Written by hand without quotes: every mark a list or a comment could take.
const QString kMailPassword = QStringLiteral("Mail,Pw;88=30#x");

// aclink.ini as an administrator writes it by hand: comments, blank lines,
// CRLF line ends, both passwords in clear text.
QByteArray HandWrittenIni(int smtpPort) {
    return QStringLiteral(
               "; TarvolaQB options, kept by the administrator\r\n"
               "[Link]\r\n"
               "DatabasePassword=%1\r\n"
               "HoldBatchesWithProblems=false\r\n"
               "\r\n"
               "; the alert after a failed night\r\n"
               "[Alert]\r\n"
               "Host=127.0.0.1\r\n"
               "Port=%3\r\n"
               "Tls=none\r\n"
               "User=alert\r\n"
               "Password=%2\r\n"
               "From=link@example.com\r\n"
               "To=admin@example.com\r\n"
               "TimeoutSeconds=20\r\n")
        .arg(kDatabasePassword, kMailPassword)
        .arg(smtpPort)
        .toUtf8();
}

QByteArray WithoutLine(QByteArray text, const QString& line) {
    text.replace(line.toUtf8() + "\r\n", QByteArray());
    return text;
}

void WriteIni(const LinkFolder& folder, const QByteArray& text) {
    QFile file(folder.Folder() + QStringLiteral("aclink.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray Ini(const LinkFolder& folder) {
    return FileBytes(folder.Folder() + QStringLiteral("aclink.ini"));
}

void AddDemoBatches(const LinkFolder& folder) {
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
}

struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// `tarvolaqb SECRETS` in the folder; input piped when given, the null device otherwise.
CommandRun RunSecrets(const LinkFolder& folder, const std::optional<QByteArray>& input = {},
                      const QProcessEnvironment& extra = {}) {
    const QString program = folder.Folder() + QStringLiteral("tarvolaqb");
    if (!QFile::exists(program)) QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : extra.keys()) environment.insert(key, extra.value(key));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!input) process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {QStringLiteral("secrets")});
    if (input) {
        process.write(*input);
        process.closeWriteChannel();
    }
    CommandRun run;
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Everything a run leaves for people to read: log, report, mail.
QString EverythingShown(const ProgramRun& run, const LocalSmtpServer& server) {
    return run.Joined() + QString::fromUtf8(FileBytes(run.reportStem + QStringLiteral(".html"))) +
           QString::fromUtf8(FileBytes(run.reportStem + QStringLiteral(".json"))) +
           QString::fromUtf8(server.Mail());
}

int Count(const QStringList& lines, const QString& part) {
    int count = 0;
    for (const QString& line : lines) count += line.contains(part) ? 1 : 0;
    return count;
}

QString Stored(const LinkFolder& folder, Secret secret) {
    test::App();  // the store's jobs answer through the event loop
    const SecretStore::Answer answer = SecretStore(folder.Folder()).Read(secret);
    return answer.status == SecretStore::Status::Found ? answer.value : QString();
}

const QString kClearTextDatabase = QStringLiteral(
    "Warning: DatabasePassword is stored in clear text in aclink.ini; `tarvolaqb SECRETS` moves it to the "
    "credential store");
const QString kClearTextAlert = QStringLiteral(
    "Warning: [Alert] Password is stored in clear text in aclink.ini; `tarvolaqb SECRETS` moves it to the "
    "credential store");
const QString kUnreachable = QStringLiteral("Warning: the credential store cannot be reached");

}  // namespace

// SECRETS takes both passwords out of the hand-written aclink.ini (every
// other byte kept) into the store; the next unattended run connects and
// sends the alert with the store's passwords and no warning.
TEST(Keyring, SecretsMovesBothAndTheRunUsesTheStore) {
    SKIP_WITHOUT_AIOSMTPD();
    LocalSmtpServer server(QStringLiteral("accept"), kMailPassword);
    ASSERT_GT(server.Port(), 0);
    LinkFolder folder;
    AddDemoBatches(folder);
    const QByteArray before = HandWrittenIni(server.Port());
    WriteIni(folder, before);

    const CommandRun moved = RunSecrets(folder);
    ASSERT_EQ(moved.exitCode, 0) << moved.out.toStdString() << moved.err.toStdString();
    EXPECT_EQ(moved.out, QStringLiteral("DatabasePassword is in the credential store.\n"
                                        "[Alert] Password is in the credential store.\n"
                                        "DatabasePassword removed from aclink.ini.\n"
                                        "[Alert] Password removed from aclink.ini.\n"));
    EXPECT_EQ(Ini(folder),
              WithoutLine(WithoutLine(before, QStringLiteral("DatabasePassword=") + kDatabasePassword),
                          QStringLiteral("Password=") + kMailPassword));
    EXPECT_EQ(Stored(folder, Secret::DatabasePassword), kDatabasePassword);
    EXPECT_EQ(Stored(folder, Secret::AlertPassword), kMailPassword);

    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_TRUE(server.Mail().contains(
        "Subject: Tarvola - Reckon link: DemoCompany.qbs: run completed with failures"))
        << "the login took the store's password\n"
        << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, QStringLiteral("Warning: ")), 0) << run.Joined().toStdString();
    for (const QString& secret : {kDatabasePassword, kMailPassword}) {
        EXPECT_FALSE(EverythingShown(run, server).contains(secret));
        EXPECT_FALSE((moved.out + moved.err).contains(secret));
    }

    const CommandRun again = RunSecrets(folder);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("Nothing to move"))) << again.out.toStdString();
}

// A folder that keeps its passwords in aclink.ini works as before and the
// log says once for each that it is in clear text.
TEST(Keyring, AFolderKeepingThemInTheFileWorksAndWarns) {
    SKIP_WITHOUT_AIOSMTPD();
    LocalSmtpServer server(QStringLiteral("accept"), kMailPassword);
    ASSERT_GT(server.Port(), 0);
    LinkFolder folder;
    AddDemoBatches(folder);
    WriteIni(folder, HandWrittenIni(server.Port()));

    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_TRUE(server.Mail().contains("Subject: ")) << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, kClearTextDatabase), 1) << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, kClearTextAlert), 1) << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, kUnreachable), 0);
    for (const QString& secret : {kDatabasePassword, kMailPassword})
        EXPECT_FALSE(EverythingShown(run, server).contains(secret));
}

// Piped lines go to the store and leave aclink.ini (which has no passwords)
// as it was; each program folder has entries of its own; a line that names
// no secret changes nothing.
TEST(Keyring, PipedPasswordsGoToTheFoldersOwnEntries) {
    LinkFolder folder;
    LinkFolder other;
    const QByteArray ini = "; no passwords here\r\n[Link]\r\nHoldBatchesWithProblems=true\r\n";
    WriteIni(folder, ini);

    const CommandRun refused = RunSecrets(folder, QByteArray("DatabasePassword=Piped-Db-1\nhunter2\n"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Line 2 of standard input")))
        << refused.err.toStdString();
    EXPECT_FALSE((refused.out + refused.err).contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(Stored(folder, Secret::DatabasePassword).isEmpty());

    const CommandRun piped =
        RunSecrets(folder, QByteArray("DatabasePassword=Piped-Db-1\r\nAlertPassword=Piped Mail=2\r\n"));
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(Stored(folder, Secret::DatabasePassword), QStringLiteral("Piped-Db-1"));
    EXPECT_EQ(Stored(folder, Secret::AlertPassword), QStringLiteral("Piped Mail=2"));
    EXPECT_EQ(Ini(folder), ini);
    EXPECT_TRUE(Stored(other, Secret::DatabasePassword).isEmpty());
    EXPECT_TRUE(Stored(other, Secret::AlertPassword).isEmpty());
}

// At a terminal SECRETS asks for each password with the echo off; Enter
// keeps the value of aclink.ini.
TEST(Keyring, TypedPasswordsAreNeitherEchoedNorShown) {
    LinkFolder folder;
    WriteIni(folder,
             "[Link]\r\nDatabasePassword=File-Db-3\r\n[Alert]\r\nHost=x.test\r\nPassword=Old-Mail\r\n");
    QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), folder.Folder() + QStringLiteral("tarvolaqb"));
    QProcess terminal;
    terminal.start(
        QStringLiteral("python3"),
        {QStringLiteral(TARVOLAQB_SOURCE_DIR "/tests/e2e/terminal_input.py"),
         folder.Folder() + QStringLiteral("tarvolaqb"), QString(), QStringLiteral("Typed-Mail-4")});
    ASSERT_TRUE(terminal.waitForFinished(180000));
    const QString shown = QString::fromUtf8(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("DatabasePassword (Enter keeps the value in aclink.ini): ")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("AlertPassword (Enter keeps the value in aclink.ini): ")));
    for (const char* secret : {"Typed-Mail-4", "File-Db-3", "Old-Mail"})
        EXPECT_FALSE(shown.contains(QLatin1String(secret))) << secret;
    EXPECT_EQ(Stored(folder, Secret::DatabasePassword), QStringLiteral("File-Db-3"));
    EXPECT_EQ(Stored(folder, Secret::AlertPassword), QStringLiteral("Typed-Mail-4"));
    EXPECT_EQ(Ini(folder), "[Link]\r\n[Alert]\r\nHost=x.test\r\n");
}

// The Configuration Settings page stores a typed alert password in the
// store and takes the old one out of aclink.ini; the field never shows it.
TEST(Keyring, TheSettingsPageStoresTheAlertPassword) {
    test::App();
    LinkFolder folder;
    const QByteArray ini =
        "[Alert]\r\nHost=smtp.example.test\r\nPassword=Old-Mail-1\r\nTo=a@example.test\r\n";
    WriteIni(folder, ini);
    Secrets secrets(folder.Folder());
    secrets.UseStore(std::make_unique<SecretStore>(folder.Folder()), {});
    SettingsRecord record;
    SetupPage page(record);
    page.SetAlertPasswordStore(
        [&secrets](const QString& password) { return StoreAlertPassword(secrets, password); });
    page.show();

    QLineEdit* field = page.edtAlertPassword();
    ASSERT_TRUE(field->isVisible());
    field->setText(QStringLiteral("Page-Mail-5"));
    EXPECT_FALSE(field->displayText().contains(QStringLiteral("Page-Mail-5")));
    page.findChild<QPushButton*>(QStringLiteral("btnStoreAlertPassword"))->click();

    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblAlertPassword"))->text(),
              QStringLiteral(
                  "[Alert] Password is in the credential store.\n[Alert] Password removed from aclink.ini."));
    EXPECT_EQ(Stored(folder, Secret::AlertPassword), QStringLiteral("Page-Mail-5"));
    EXPECT_EQ(Ini(folder), "[Alert]\r\nHost=smtp.example.test\r\nTo=a@example.test\r\n");
    EXPECT_EQ(secrets.Resolve(Secret::AlertPassword, QString()), QStringLiteral("Page-Mail-5"));
}

// Every text of a window: fields, memos, labels, grid cells.
QString EveryText(const QWidget& window) {
    QStringList texts;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) texts << edit->displayText();
    for (const QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>()) texts << memo->toPlainText();
    for (const QTextEdit* memo : window.findChildren<QTextEdit*>()) texts << memo->toPlainText();
    for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model) continue;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->data(model->index(row, column)).toString();
    }
    return texts.join(QLatin1Char('\n'));
}

// The window with the Debug page: a run with both passwords in the store
// and a new alert password typed on the Configuration Settings page show
// neither on any page nor in any box.
TEST(Keyring, NoPageOfTheWindowShowsAPassword) {
    test::App();
    LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1002"));
    WriteIni(folder,
             "[Link]\r\nDatabasePassword=Win-Db-6\r\n[Alert]\r\nHost=127.0.0.1\r\nPassword=Win-Mail-7\r\n");
    ASSERT_EQ(RunSecrets(folder).exitCode, 0);

    test::MessageBoxAnswerer boxes;
    Link link(folder.Folder(), RunMode::FullDebug);
    link.UseCredentialStore();
    link.SetSessionPause([](int) {});
    TfrmAccLink window(link);
    InteractiveUserInterface face(window);
    link.SetUserInterface(&face);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (window.Updates()) window.Updates()->tmrUpdate()->stop();
    window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Debug));
    window.Buttons()->btnProcess->click();
    EXPECT_EQ(link.LastRun().ExitStatus(), 3) << boxes.texts.join('\n').toStdString();

    window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Setup));
    QLineEdit* field = window.findChild<QLineEdit*>(QStringLiteral("edtAlertPassword"));
    ASSERT_TRUE(field && field->isVisible());
    field->setText(QStringLiteral("Win-Mail-8"));
    window.findChild<QPushButton*>(QStringLiteral("btnStoreAlertPassword"))->click();
    EXPECT_EQ(Stored(folder, Secret::AlertPassword), QStringLiteral("Win-Mail-8"));

    window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Debug));
    const QString shown = EveryText(window) + boxes.texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("QBXML"), Qt::CaseInsensitive))
        << "the Debug page has its requests";
    for (const char* secret : {"Win-Db-6", "Win-Mail-7", "Win-Mail-8"})
        EXPECT_FALSE(shown.contains(QLatin1String(secret))) << secret;
    window.close();
}

// No store to be reached: the run works from aclink.ini and says of each
// password that it is in clear text (the store itself is not worth a line);
// SECRETS fails with the reason and leaves aclink.ini alone.
TEST(NoStore, TheRunWorksFromTheFile) {
    SKIP_WITHOUT_AIOSMTPD();
    LocalSmtpServer server(QStringLiteral("accept"), kMailPassword);
    ASSERT_GT(server.Port(), 0);
    LinkFolder folder;
    AddDemoBatches(folder);
    const QByteArray ini = HandWrittenIni(server.Port());
    WriteIni(folder, ini);
    QProcessEnvironment noBus;
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));

    const ProgramRun run = RunProgram(folder, noBus);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_TRUE(server.Mail().contains("Subject: ")) << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, kUnreachable), 0) << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, kClearTextDatabase), 1);
    EXPECT_EQ(Count(run.log, kClearTextAlert), 1);
    for (const QString& secret : {kDatabasePassword, kMailPassword})
        EXPECT_FALSE(EverythingShown(run, server).contains(secret));

    const CommandRun moved = RunSecrets(folder, {}, noBus);
    EXPECT_EQ(moved.exitCode, 1);
    EXPECT_TRUE(moved.err.startsWith(
        QStringLiteral("DatabasePassword could not be stored in the credential store: ")))
        << moved.err.toStdString();
    EXPECT_TRUE(moved.err.trimmed().endsWith(QStringLiteral("aclink.ini is unchanged.")));
    EXPECT_EQ(Ini(folder), ini);
}

// A scheduled run on a machine without a session bus, in a folder that keeps
// no password anywhere: nothing about the store, the log starts with the run,
// and a run with nothing pending says so.
TEST(NoStore, AFolderWithoutPasswordsLogsNothingAboutThem) {
    LinkFolder folder;
    QProcessEnvironment noBus;
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    noBus.insert(QStringLiteral("DISPLAY"), QString());
    ASSERT_FALSE(QFile::exists(folder.Folder() + QStringLiteral("aclink.ini")));

    const ProgramRun run = RunProgram(folder, noBus);
    EXPECT_EQ(run.exitCode, 0) << run.Joined().toStdString();
    ASSERT_FALSE(run.log.isEmpty());
    EXPECT_TRUE(run.log.first().startsWith(QStringLiteral("Started processing at:")))
        << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, QStringLiteral("No accounting batch files were processed")), 1)
        << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, QStringLiteral("Warning: ")), 0) << run.Joined().toStdString();
}

// The alert needs its password: found nowhere, the log says so and why.
TEST(NoStore, ANeededPasswordFoundNowhereIsNamed) {
    LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1002"));
    WriteIni(folder,
             "[Alert]\r\nHost=127.0.0.1\r\nPort=9\r\nTls=none\r\nUser=alert\r\n"
             "From=link@example.com\r\nTo=admin@example.com\r\nTimeoutSeconds=2\r\n");
    QProcessEnvironment noBus;
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    noBus.insert(QStringLiteral("DISPLAY"), QString());

    const ProgramRun run = RunProgram(folder, noBus);
    EXPECT_EQ(run.exitCode, 3) << run.Joined().toStdString();
    EXPECT_EQ(
        Count(run.log, QStringLiteral("Warning: [Alert] Password is needed but the credential store cannot "
                                      "be reached (")),
        1)
        << run.Joined().toStdString();
    EXPECT_EQ(Count(run.log, kClearTextDatabase), 0);
}

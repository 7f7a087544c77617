/*
 * Runs the program's DOCTOR command in a LinkFolder, then looks up rows of its JSON report by
 * their "check" name and reads each row's "outcome", "found" and "whatToDo". SoundSetup builds a
 * set-up that passes. Each broken case changes one thing, either the folder or the child's
 * environment, through a lambda. That lambda returns a shared_ptr that keeps a helper alive until
 * the run is over: a locked folder, an SMTP server or a held folder lock. A FolderSnapshot taken
 * before the run and compared after it shows that DOCTOR changed nothing. The last test shows that
 * what DOCTOR records later changes the requests RECONCILE sends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <functional>
#include <memory>

#include "LinkFolder.h"
#include "LocalSmtpServer.h"
#include "ProgramRun.h"
#include "engine/FolderLock.h"

// `tarvolaqb DOCTOR`: the real program checks a program folder's set-up,
// tells each broken part with what to do, and changes nothing.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

// The demo's write-off code maps to an account its company file lacks (so the
// demo's run shows a rejection); a sound set-up maps it to one it has.
QJsonObject SoundSetup(const QString& withoutCode = {}) {
    // Each demo account row is an array: the code at index 0 and the account name at index 1.
    QJsonArray accounts;
    for (const QJsonValue& row : LinkFolder::DemoSetup().value(QStringLiteral("accounts")).toArray()) {
        QJsonArray values = row.toArray();
        // The broken case passes "6100" here, so that code's mapping row is left out while the
        // pending demo batch still uses it.
        if (values.at(0).toString() == withoutCode) continue;
        // Pointing the 9990 row at "Cost of Sales" is the only change from the demo set-up. The
        // unchanged demo fails the "Code mappings" check, as TheDemoMappingOfTheWriteOffIsNamed
        // shows.
        if (values.at(0).toString() == QLatin1String("9990")) values[1] = QStringLiteral("Cost of Sales");
        accounts.append(values);
    }
    // The set-up object carries only the "accounts" key.
    return {{QStringLiteral("accounts"), accounts}};
}

// Linear search by check name. When nothing matches it returns an empty object, so each later
// value() call reads an empty string and the EXPECT fails with its message instead of crashing.
QJsonObject Row(const ProgramRun& run, const QString& check) {
    for (const QJsonValue& row : run.ReportJson().value(QStringLiteral("rows")).toArray())
        if (row.toObject().value(QStringLiteral("check")).toString() == check) return row.toObject();
    return {};
}

// Used only as the text printed when an expectation fails.
QString Rows(const ProgramRun& run) {
    return run.Joined();
}

// Writes an Alert group with a plain, unencrypted connection to a local host.
void AddAlert(const LinkFolder& folder, int port, const QString& password) {
    QList<QPair<QString, QString>> values{{QStringLiteral("Host"), QStringLiteral("127.0.0.1")},
                                          {QStringLiteral("Port"), QString::number(port)},
                                          {QStringLiteral("Tls"), QStringLiteral("none")},
                                          {QStringLiteral("User"), QStringLiteral("alert")},
                                          {QStringLiteral("From"), QStringLiteral("link@example.com")},
                                          {QStringLiteral("To"), QStringLiteral("admin@example.com")},
                                          {QStringLiteral("TimeoutSeconds"), QStringLiteral("20")}};
    // With an empty password no Password key is written. The credential-store case relies on that
    // so its login still needs a password from somewhere else.
    if (!password.isEmpty()) values.append({QStringLiteral("Password"), password});
    WriteIniGroup(folder, QStringLiteral("Alert"), values);
}

// A folder nobody may add to: immutable for root (who ignores permissions),
// read-only for anyone else.
class LockedFolder {
public:
    // Root ignores permission bits, so the folder is made immutable with chattr. Anyone else gets
    // read and execute only, which blocks adding files.
    explicit LockedFolder(const QString& path) : path_(path) {
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_});
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Undoes whichever lock the constructor set, choosing by the same euid test, so the folder can
    // be written again once the case's shared_ptr lets go of it.
    ~LockedFolder() {
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString path_;
};

// Starts from an empty environment rather than the system one, holding only a session bus address
// whose path does not exist. The credential-store case expects the store to be unreachable under
// it.
QProcessEnvironment NoCredentialStore() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/bus"));
    return environment;
}

}  // namespace

// A sound folder with a pending demo batch must exit 0. Every row must be passed or notApplicable,
// and each row's "found" must say something, including why a check does not apply.
TEST(Doctor, ASoundFolderPassesAndEveryOtherRowSaysWhyItDoesNotApply) {
    LinkFolder folder(SoundSetup());
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    const QStringList before = FolderSnapshot(folder);
    // The command is given as "doctor" here, "DOCTOR" and "Doctor" elsewhere, so its case does not
    // matter to the program.
    const ProgramRun run = RunProgram(folder, {QStringLiteral("doctor")}, NoCredentialStore());
    EXPECT_EQ(run.exitCode, 0) << Rows(run).toStdString();
    const QJsonArray rows = run.ReportJson().value(QStringLiteral("rows")).toArray();
    ASSERT_GE(rows.size(), 15) << Rows(run).toStdString();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString outcome = row.value(QStringLiteral("outcome")).toString();
        EXPECT_TRUE(outcome == QLatin1String("passed") || outcome == QLatin1String("notApplicable"))
            << row.value(QStringLiteral("check")).toString().toStdString() << ": " << outcome.toStdString();
        EXPECT_FALSE(row.value(QStringLiteral("found")).toString().isEmpty());
    }
    EXPECT_EQ(Row(run, QStringLiteral("qbXML versions")).value(QStringLiteral("found")).toString(),
              QStringLiteral("1.0, 1.1, 2.0, 2.1, 3.0, 4.0, 4.1, 5.0, 6.0, 6.1 (the link speaks 6.1)"));
    EXPECT_EQ(Row(run, QStringLiteral("Company file")).value(QStringLiteral("found")).toString(),
              QStringLiteral("DemoCompany (%1)").arg(folder.CompanyFile()));
    // The report stem names both written reports, the .log and the .html beside it.
    EXPECT_TRUE(run.reportStem.endsWith(QStringLiteral("_doctor"))) << run.reportStem.toStdString();
    EXPECT_TRUE(QFile::exists(run.reportStem + QStringLiteral(".log")));
    EXPECT_TRUE(QFile::exists(run.reportStem + QStringLiteral(".html")));
    // The log ends with the check's summary, the report's own.
    EXPECT_EQ(run.log.last(), run.ReportJson().value(QStringLiteral("summary")).toString());
    EXPECT_EQ(FolderSnapshot(folder), before);
    // No lock file is left behind once the check has finished.
    EXPECT_FALSE(QFile::exists(folder.Folder() + QStringLiteral("tarvolaqb.lock")));
}

// The demo as laid out maps its write-off code to an account the company
// file lacks, on purpose: the check names it before any run rejects it.
TEST(Doctor, TheDemoMappingOfTheWriteOffIsNamed) {
    // With no set-up given, the folder uses the demo mapping, so the check exits 3.
    LinkFolder folder;
    const ProgramRun run = RunProgram(folder, {QStringLiteral("DOCTOR")}, NoCredentialStore());
    EXPECT_EQ(run.exitCode, 3) << Rows(run).toStdString();
    const QJsonObject row = Row(run, QStringLiteral("Code mappings"));
    EXPECT_EQ(row.value(QStringLiteral("outcome")).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(row.value(QStringLiteral("found")).toString().contains(QStringLiteral("Stock Write-off")))
        << row.value(QStringLiteral("found")).toString().toStdString();
}

// Each broken set-up: the row that fails (or warns), what to do, exit 3, and
// nothing changed.
TEST(Doctor, BrokenSetUpsAreNamedWithWhatToDo) {
    struct Case {
        const char* name;
        const char* removedCode;
        // Returns a type-erased shared_ptr, so any helper is destroyed through its own destructor
        // when the last copy goes. An empty pointer means there is nothing to keep.
        std::function<std::shared_ptr<void>(LinkFolder&, QProcessEnvironment&)> breakIt;
        const char* check;
        const char* outcome;
        const char* found;     // part of what the row found
        const char* whatToDo;  // part of what to do
    };
    const Case cases[] = {
        {"a Processed folder missing", nullptr,
         [](LinkFolder& folder, QProcessEnvironment&) {
             // The folder is removed entirely, not just emptied.
             QDir(folder.Processed()).removeRecursively();
             return std::shared_ptr<void>();
         },
         "Processed folder", "failed", "does not exist", "Create the folder"},
        {"a folder not writable", nullptr,
         [](LinkFolder& folder, QProcessEnvironment&) {
             return std::shared_ptr<void>(std::make_shared<LockedFolder>(folder.Processed()));
         },
         "Processed folder", "failed", "cannot be written by this user", "right to change files"},
        {"the company file missing", nullptr,
         [](LinkFolder& folder, QProcessEnvironment&) {
             QFile::rename(folder.CompanyFile(), folder.CompanyFile() + QStringLiteral(".away"));
             return std::shared_ptr<void>();
         },
         "Company file", "failed", "does not exist", "Choose the company file"},
        {"the package without line items", nullptr,
         [](LinkFolder&, QProcessEnvironment& environment) {
             // Tells the sandbox package to refuse this feature.
             environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_WITHOUT"),
                                QStringLiteral("IncludeLineItems"));
             return std::shared_ptr<void>();
         },
         "Reckon answers line items", "failed",
         "QuickBooks found an error when parsing the provided XML text stream.", "RECONCILE then compares"},
        {"the package without deletes", nullptr,
         [](LinkFolder&, QProcessEnvironment& environment) {
             environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_WITHOUT"), QStringLiteral("TxnDelRq"));
             return std::shared_ptr<void>();
         },
         "Reckon deletes transactions", "warning", "refused the delete request", "UNDO cannot"},
        {"a code the pending batch uses but no row maps", "6100",
         [](LinkFolder& folder, QProcessEnvironment&) {
             // The batch is added after the folder is built without code 6100, so its use of that
             // code has no mapping.
             folder.AddDemoBatch(QStringLiteral("TVL_1001"));
             return std::shared_ptr<void>();
         },
         "Codes of the pending batches", "failed", "uses cost centre \"6100\", which no row maps",
         "Add a mapping row"},
        {"the credential store unreachable with a password needed", nullptr,
         [](LinkFolder& folder, QProcessEnvironment&) {
             // Port 25 and no password; the failure comes from the password being needed while the
             // credential store is out of reach.
             AddAlert(folder, 25, QString());
             return std::shared_ptr<void>();
         },
         "Credential store", "failed", "the alert's login needs its password",
         "Run only when user is logged on"},
        {"an SMTP server that refuses the login", nullptr,
         [](LinkFolder& folder, QProcessEnvironment&) {
             // "refuse" makes the local server reject the login; the wrong password is there only
             // so a login is attempted.
             auto server = std::make_shared<LocalSmtpServer>(QStringLiteral("refuse"));
             AddAlert(folder, server->Port(), QStringLiteral("wrong"));
             return std::shared_ptr<void>(server);
         },
         "Alert e-mail", "failed", "did not take it", "Check Host, Port, Tls and User"},
        {"the folder locked by another run", nullptr,
         [](LinkFolder& folder, QProcessEnvironment&) {
             auto held = std::make_shared<FolderLock>(folder.Folder());
             // The lock is taken under the name BACKGROUND, which the expected "found" text
             // repeats.
             held->TryTake(QStringLiteral("BACKGROUND"), QDateTime::currentDateTime());
             return std::shared_ptr<void>(held);
         },
         "Program folder lock", "failed",
         "another TarvolaQB link is working in this program folder: BACKGROUND", "Let it finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The SMTP case is skipped when no Python for the local server can be found; the other
        // cases still run.
        if (QLatin1String(c.name).contains(QLatin1String("SMTP")) && SmtpPython().isEmpty()) continue;
        // A null removedCode becomes an empty string, leaving the mapping rows as SoundSetup gives
        // them.
        LinkFolder folder(SoundSetup(QString::fromLatin1(c.removedCode ? c.removedCode : "")));
        QProcessEnvironment environment = NoCredentialStore();
        // Held until the end of the iteration, so the helper outlives both the run and the
        // snapshot comparison.
        const std::shared_ptr<void> kept = c.breakIt(folder, environment);
        // Taken after the breaking step, so only changes made by DOCTOR itself would show up.
        const QStringList before = FolderSnapshot(folder);
        const ProgramRun run = RunProgram(folder, {QStringLiteral("DOCTOR")}, environment);
        EXPECT_EQ(run.exitCode, 3) << Rows(run).toStdString();
        const QJsonObject row = Row(run, QString::fromLatin1(c.check));
        EXPECT_EQ(row.value(QStringLiteral("outcome")).toString(), QLatin1String(c.outcome))
            << Rows(run).toStdString();
        EXPECT_TRUE(row.value(QStringLiteral("found")).toString().contains(QLatin1String(c.found)))
            << row.value(QStringLiteral("found")).toString().toStdString();
        EXPECT_TRUE(row.value(QStringLiteral("whatToDo")).toString().contains(QLatin1String(c.whatToDo)))
            << row.value(QStringLiteral("whatToDo")).toString().toStdString();
        EXPECT_EQ(FolderSnapshot(folder), before);
    }
}

// DOCTOR MAIL sends one test message through the alert's server.
TEST(Doctor, MailSendsOneTestMessage) {
    SKIP_WITHOUT_AIOSMTPD();
    LocalSmtpServer server(QStringLiteral("accept"));
    ASSERT_GT(server.Port(), 0);
    LinkFolder folder(SoundSetup());
    AddAlert(folder, server.Port(), QStringLiteral("secret"));
    // A plain DOCTOR run must not send mail; only the "mail" argument does.
    const ProgramRun plain = RunProgram(folder, {QStringLiteral("DOCTOR")}, NoCredentialStore());
    EXPECT_EQ(plain.exitCode, 0) << Rows(plain).toStdString();
    EXPECT_TRUE(server.Mail().isEmpty());
    const ProgramRun run =
        RunProgram(folder, {QStringLiteral("Doctor"), QStringLiteral("mail")}, NoCredentialStore());
    EXPECT_EQ(run.exitCode, 0) << Rows(run).toStdString();
    EXPECT_TRUE(server.Mail().contains("test message from the set-up check")) << server.Mail().toStdString();
    // The password must not appear in the log or the report.
    EXPECT_FALSE(run.Joined().contains(QStringLiteral("secret")));
}

// Once DOCTOR learned that the package refuses line items, the month-end
// reconciliation asks without them from the start instead of being refused
// first; a probe that finds them answered again lets it ask for them again.
TEST(Doctor, TheReconciliationAsksWithoutLineItemsOnceDoctorLearnedTheyAreRefused) {
    LinkFolder folder(SoundSetup());
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    // A normal run first posts the demo batch, so the reconciliation has something to compare.
    ASSERT_EQ(RunProgram(folder).exitCode, 0);
    const QString requests = folder.Folder() + QStringLiteral("requests.log");
    // Reads the request log and then deletes it, so each call returns only the requests sent since
    // the previous call.
    const auto asked = [&requests]() {
        QFile file(requests);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QFile::remove(requests);
        return text;
    };
    const QStringList reconcile{QStringLiteral("RECONCILE"), QStringLiteral("2026-11-01"),
                                QStringLiteral("2026-12-31")};
    QProcessEnvironment lacking = NoCredentialStore();
    lacking.insert(QStringLiteral("TARVOLAQB_SANDBOX_WITHOUT"), QStringLiteral("IncludeLineItems"));
    lacking.insert(QStringLiteral("TARVOLAQB_SANDBOX_REQUEST_LOG"), requests);

    const ProgramRun doctor = RunProgram(folder, {QStringLiteral("DOCTOR")}, lacking);
    EXPECT_EQ(doctor.exitCode, 3);
    // Throws away DOCTOR's own probe requests, so that the next read holds only the
    // reconciliation's requests.
    asked();
    // DOCTOR has just recorded that line items are refused, so this reconciliation asks for bills
    // without them and still exits 0.
    const ProgramRun without = RunProgram(folder, reconcile, lacking);
    EXPECT_EQ(without.exitCode, 0) << without.Joined().toStdString();
    const QByteArray withoutRequests = asked();
    EXPECT_TRUE(withoutRequests.contains("<BillQueryRq")) << withoutRequests.toStdString();
    EXPECT_FALSE(withoutRequests.contains("<IncludeLineItems>")) << withoutRequests.toStdString();

    // This environment no longer removes line items, so the package answers them again.
    QProcessEnvironment answering = NoCredentialStore();
    answering.insert(QStringLiteral("TARVOLAQB_SANDBOX_REQUEST_LOG"), requests);
    // DOCTOR passes now, which replaces the refusal it recorded before.
    EXPECT_EQ(RunProgram(folder, {QStringLiteral("DOCTOR")}, answering).exitCode, 0);
    asked();
    EXPECT_EQ(RunProgram(folder, reconcile, answering).exitCode, 0);
    // The reconciliation asks for line items again.
    EXPECT_TRUE(asked().contains("<IncludeLineItems>true</IncludeLineItems>"));
}

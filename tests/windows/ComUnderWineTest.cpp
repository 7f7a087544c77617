// The link's COM path run for real: ComRequestProcessor → the broker under
// Wine → Wine's COM runtime → the test request processor → the sandbox.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "LinkFolder.h"
#include "Postings.h"
#include "WineCom.h"
#include "core/LinkError.h"
#include "core/RecordingUserInterface.h"
#include "engine/ResultFile.h"
#include "engine/setup/SetupChecks.h"
#include "gateway/RequestProcessorFactory.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/ListImport.h"
#include "sandbox/QbxmlStatus.h"
#include "sandbox/TrialBalance.h"

using namespace tarvolaqb;
using namespace tarvolaqb::e2e;
using namespace tarvolaqb::wine;

namespace {

const QJsonObject kComCompany{{QStringLiteral("settings"), QJsonObject{{QStringLiteral("CompanyFile"),
                                                                        QStringLiteral("DemoCompany.qbw")}}}};
const QStringList kDemoBatches = {QStringLiteral("TVL_1001"), QStringLiteral("TVL_1002"),
                                  QStringLiteral("TVL_1003")};

QString Envelope(const QString& request) {
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<?qbxml version=\"6.1\"?>\n<QBXML>\n<QBXMLMsgsRq "
               "onError=\"stopOnError\">\n%1\n</QBXMLMsgsRq>\n</QBXML>\n")
        .arg(request);
}

// What a company file holds, in a form two files can be compared by: the
// trial balance, every transaction with what it posted, every list element.
struct CompanyState {
    QByteArray trialBalance;
    QStringList transactions;
    QStringList lists;
};

CompanyState StateOf(const QString& companyFile) {
    sandbox::CompanyFile company(companyFile);
    CompanyState state;
    state.trialBalance =
        QJsonDocument(sandbox::TrialBalanceJson(sandbox::ComputeTrialBalance(company))).toJson();
    QSqlQuery& postings = company.Run(QStringLiteral(
        "select t.kind, t.txn_date, coalesce(t.ref_number,''), a.full_name, p.debit, p.credit from txn t "
        "join posting p on p.txn_id = t.txn_id join list_element a on a.list_id = p.account_id "
        "order by t.txn_number, a.full_name, p.debit, p.credit"));
    while (postings.next()) {
        QStringList row;
        for (int i = 0; i < 6; ++i) row << postings.value(i).toString();
        state.transactions << row.join(QLatin1Char('|'));
    }
    // ListIDs carry the time the company file was made.
    static const QRegularExpression listId(QStringLiteral("<ListID>[^<]*</ListID>"));
    QSqlQuery& lists = company.Run(QStringLiteral(
        "select kind, full_name, is_active, fields from list_element order by kind, full_name"));
    while (lists.next())
        state.lists << QStringLiteral("%1|%2|%3|%4")
                           .arg(lists.value(0).toString(), lists.value(1).toString(),
                                lists.value(2).toString(), lists.value(3).toString().remove(listId));
    return state;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sandbox company file named as a Reckon one, so the factory picks the COM
// path for it.
struct ComCompany {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Company.qbw"));
    ComCompany() { sandbox::CreateCompany(path, true); }
};

}  // namespace

// Names, addresses and amounts in other scripts reach the company file and
// come back unchanged through the BSTRs, and a document the package cannot
// parse fails ProcessRequest with the package's own message.
TEST(ComUnderWine, TextCrossesTheServerBothWaysAndParseFailuresKeepTheirMessage) {
    TARVOLAQB_REQUIRE_WINE(wine);
    ComCompany company;
    SandboxServe serve;
    ComEnvironment environment(*wine, wine->Broker(64), serve.Port());
    const std::unique_ptr<RequestProcessor> processor = CreateRequestProcessor(company.path);
    processor->OpenConnection2(QString(), QStringLiteral("Tarvola - Quickbooks Accounting Link"),
                               ConnectionPreference::Local);
    const QString ticket = processor->BeginSession(company.path, 2);

    const QString added = processor->ProcessRequest(
        ticket,
        Envelope(QStringLiteral("<VendorAddRq requestID=\"1\"><VendorAdd><Name>Zoë € 5</Name><VendorAddress>"
                                "<Addr1>1 Crème Lane</Addr1></VendorAddress></VendorAdd></VendorAddRq>")));
    EXPECT_TRUE(added.contains(QStringLiteral("<Name>Zoë € 5</Name>"))) << added.toStdString();
    const QString found = processor->ProcessRequest(
        ticket, Envelope(QStringLiteral(
                    "<VendorQueryRq requestID=\"2\"><FullName>Zoë € 5</FullName></VendorQueryRq>")));
    EXPECT_TRUE(found.contains(QStringLiteral("<Addr1>1 Crème Lane</Addr1>"))) << found.toStdString();

    try {
        processor->ProcessRequest(
            ticket, Envelope(QStringLiteral("<VendorAddRq requestID=\"3\"><VendorAdd><Name>Baker & "
                                            "Sons</Name></VendorAdd></VendorAddRq>")));
        ADD_FAILURE() << "a bare & was answered";
    } catch (const LinkError& error) {
        EXPECT_EQ(error.message(), sandbox::ParseErrorMessage());
    }
    processor->EndSession(ticket);
    processor->CloseConnection();

    sandbox::CompanyFile file(company.path);
    QSqlQuery& vendors = file.Run(
        QStringLiteral("select full_name from list_element where kind = 'Vendor' order by full_name"));
    QStringList names;
    while (vendors.next()) names << vendors.value(0).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("TarvolaAP"), QStringLiteral("Zoë € 5")}));
}

// The demo's three batches posted through the COM path leave the company file,
// the result files and the run's log as the direct sandbox path leaves them.
TEST(ComUnderWine, DemoBatchesLeaveWhatTheDirectPathLeaves) {
    TARVOLAQB_REQUIRE_WINE(wine);
    LinkFolder direct;
    LinkFolder com(kComCompany);
    for (const QString& batch : kDemoBatches) {
        direct.AddDemoBatch(batch);
        com.AddDemoBatch(batch);
    }
    const RunOutcome expected = direct.RunBackground();
    RunOutcome outcome;
    {
        SandboxServe serve;
        ComEnvironment environment(*wine, wine->Broker(64), serve.Port());
        outcome = com.RunBackground();
    }
    EXPECT_EQ(outcome.exitCode, expected.exitCode);
    // The lines of the run's start and end carry its time; every other line is the same.
    const auto untimed = [](QStringList log) {
        log.removeIf([](const QString& line) {
            return line.startsWith(QLatin1String("Started processing at: ")) ||
                   line.startsWith(QLatin1String("Processing Completed at: "));
        });
        return log;
    };
    ASSERT_GE(outcome.log.size(), 2) << outcome.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(untimed(outcome.log), untimed(expected.log));

    const CompanyState want = StateOf(direct.CompanyFile());
    const CompanyState got = StateOf(com.CompanyFile());
    EXPECT_EQ(got.trialBalance, want.trialBalance);
    EXPECT_EQ(got.transactions, want.transactions);
    EXPECT_EQ(got.lists, want.lists);
    EXPECT_EQ(com.CountTransactions(QStringLiteral("JournalEntry")), 7);

    for (const QString& batch : kDemoBatches) {
        const QString result = batch + QStringLiteral(".dat");
        EXPECT_EQ(com.Result(result).status, direct.Result(result).status) << result.toStdString();
        EXPECT_EQ(com.Result(result).rejectedMessages, direct.Result(result).rejectedMessages)
            << result.toStdString();
        EXPECT_EQ(Bytes(com.Processed() + result), Bytes(direct.Processed() + result))
            << result.toStdString();
    }
    EXPECT_EQ(com.HistoryFiles(), direct.HistoryFiles());
    EXPECT_EQ(com.HistoryRowCount(), direct.HistoryRowCount());
}

// The set-up check through the real broker: the route that answered, and
// the package's name, version and qbXML versions as the test request
// processor answers its host query (it hands the requests to the sandbox).
TEST(ComUnderWine, TheSetUpCheckNamesTheRouteAndThePackage) {
    TARVOLAQB_REQUIRE_WINE(wine);
    // The credential store answers through the event loop.
    int argc = 1;
    char name[] = "com_under_wine_tests";
    char* argv[] = {name};
    QCoreApplication application(argc, argv);
    LinkFolder folder(kComCompany);
    SetupCheckRecord record;
    {
        SandboxServe serve;
        ComEnvironment environment(*wine, wine->Broker(64), serve.Port());
        RecordingUserInterface ui;
        RunSetupChecks({folder.Folder(), std::nullopt, false}, ui, record);
    }
    const auto row = [&record](const QString& check) {
        for (const SetupCheckRow& each : record.rows)
            if (each.check == check) return each;
        return SetupCheckRow{check, SetupOutcome::NotApplicable, QStringLiteral("(no row)")};
    };
    EXPECT_EQ(row(QStringLiteral("Request processor")).outcome, SetupOutcome::Passed);
    EXPECT_TRUE(
        row(QStringLiteral("Request processor")).found.startsWith(QStringLiteral("through the broker ")))
        << row(QStringLiteral("Request processor")).found.toStdString();
    EXPECT_TRUE(row(QStringLiteral("Request processor")).found.contains(QStringLiteral("tarvolaqb-rpbroker")))
        << row(QStringLiteral("Request processor")).found.toStdString();
    EXPECT_EQ(row(QStringLiteral("Reckon product")).found,
              QStringLiteral("Reckon Accounts (sandbox company), version 33.0, country AU"));
    EXPECT_EQ(row(QStringLiteral("qbXML versions")).outcome, SetupOutcome::Passed);
    EXPECT_TRUE(
        row(QStringLiteral("qbXML versions")).found.endsWith(QStringLiteral("6.1 (the link speaks 6.1)")));
    EXPECT_EQ(row(QStringLiteral("Company file")).found,
              QStringLiteral("DemoCompany (%1)").arg(QDir::toNativeSeparators(folder.CompanyFile())));
    // The test processor lets the link in without saying it logged in by itself.
    EXPECT_EQ(row(QStringLiteral("Unattended access")).outcome, SetupOutcome::Warning);
    EXPECT_TRUE(row(QStringLiteral("Unattended access"))
                    .whatToDo.contains(QStringLiteral("Integrated Applications")));
    EXPECT_EQ(row(QStringLiteral("Reckon answers line items")).outcome, SetupOutcome::Passed);
}

// The package missing or the company file taken: the connect fails with the
// processor's message, nothing is posted and the batch stays pending.
struct ConnectFault {
    const char* name;
    const char* fault;
    const char* message;
    // The same refusal as another platform words it, where that differs.
    const char* orMessage = nullptr;
};

class ConnectFaults : public ::testing::TestWithParam<ConnectFault> {};

TEST_P(ConnectFaults, ReachTheUserAndPostNothing) {
    TARVOLAQB_REQUIRE_WINE(wine);
    const ConnectFault& c = GetParam();
    LinkFolder com(kComCompany);
    com.AddDemoBatch(QStringLiteral("TVL_1001"));
    SandboxServe serve;
    ComEnvironment environment(*wine, wine->Broker(64, QString::fromUtf8(c.fault)), serve.Port());
    const RunOutcome outcome = com.RunBackground();

    const QString log = outcome.log.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QString::fromUtf8(c.message)) ||
                (c.orMessage && log.contains(QString::fromUtf8(c.orMessage))))
        << log.toStdString();
    EXPECT_EQ(com.PendingFiles(), QStringList{QStringLiteral("TVL_1001.dat")});
    EXPECT_EQ(com.CountTransactions(QStringLiteral("Bill")), 0);
    EXPECT_FALSE(com.Result(QStringLiteral("TVL_1001.dat")).exists);
}

const ConnectFault kConnectFaults[] = {
    {"NoPackage", "not-installed",
     "Cannot start the QuickBooks XML Request Processor (is Reckon installed?): Class not registered "
     "(0x80040154)",
     // A class registered in the 32-bit view only (a 32-bit package beside a
     // 64-bit link) is refused to the 64-bit route with this code instead.
     "Cannot start the QuickBooks XML Request Processor (is Reckon installed?): Could not find the key in "
     "the registry (0x80040152)"},
    {"CompanyFileInUse", "file-in-use",
     "The QuickBooks company data file is currently open in a mode other than the one specified by your "
     "application."},
};
INSTANTIATE_TEST_SUITE_P(ComUnderWine, ConnectFaults, ::testing::ValuesIn(kConnectFaults),
                         [](const ::testing::TestParamInfo<ConnectFault>& param) {
                             return std::string(param.param.name);
                         });

namespace {

const QString kMixedSupplier = QStringLiteral("Zoë Crème Supplies");

// Every posting of MixedBatch() in the company file once, nothing rejected,
// the batch done and archived.
void ExpectPostedOnceAndArchived(const LinkFolder& com) {
    ExpectMixedBatchPostedOnce(com, kMixedSupplier);
    EXPECT_EQ(com.VendorNames(), (QStringList{QStringLiteral("TarvolaAP"), kMixedSupplier}));
    EXPECT_EQ(com.HistoryFiles(), QStringList{QStringLiteral("F_1.dat")});
    EXPECT_TRUE(com.PendingFiles().isEmpty());
    EXPECT_EQ(com.HistoryRowCount(), 4);
}

}  // namespace

// The broker ends right after the package committed an add, or the
// connection drops before a request arrives: the link opens the connection
// again (a new broker), asks the package what became of the posting on its
// way, and goes on. Nothing doubled, nothing lost, nothing rejected.
struct LostConnection {
    const char* name;
    const char* option;  // of tarvolaqb-sandbox serve
    const char* request;
};

class LostConnections : public ::testing::TestWithParam<LostConnection> {};

TEST_P(LostConnections, AreOpenedAgainAndThePostingOnItsWayIsSettled) {
    TARVOLAQB_REQUIRE_WINE(wine);
    const LostConnection& c = GetParam();
    LinkFolder com(kComCompany);
    com.AddBatch(QStringLiteral("F_1.dat"), MixedBatch(kMixedSupplier));
    RunOutcome outcome;
    {
        SandboxServe serve({QString::fromUtf8(c.option), QString::fromUtf8(c.request)});
        ComEnvironment environment(*wine, wine->Broker(64), serve.Port());
        outcome = com.RunBackground();
    }
    const QString log = outcome.log.join(QLatin1Char('\n'));
    EXPECT_EQ(outcome.exitCode, 0) << log.toStdString();
    EXPECT_TRUE(
        log.contains(QStringLiteral("The connection to QuickBooks was lost and has been opened again")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("sandbox company"))) << log.toStdString();
    ExpectPostedOnceAndArchived(com);
}

const LostConnection kLostConnections[] = {
    {"BrokerEndsAfterACommittedBill", "--end-client-after", "<BillAddRq"},
    {"BrokerEndsAfterACommittedJournal", "--end-client-after", "<JournalEntryAddRq"},
    {"BrokerEndsAfterACommittedVendor", "--end-client-after", "<VendorAddRq"},
    {"DroppedBeforeAJournalArrived", "--drop-on", "<JournalEntryAddRq"},
};
INSTANTIATE_TEST_SUITE_P(ComUnderWine, LostConnections, ::testing::ValuesIn(kLostConnections),
                         [](const ::testing::TestParamInfo<LostConnection>& param) {
                             return std::string(param.param.name);
                         });

// The broker ends right after a committed bill and a new one cannot start:
// the run stops with the batch in Pending and says so; the next run finds
// the bill by error recovery and posts the rest once.
TEST(ComUnderWine, AConnectionThatCannotBeOpenedAgainStopsTheRunAndTheRerunPostsTheRestOnce) {
    TARVOLAQB_REQUIRE_WINE(wine);
    LinkFolder com(kComCompany);
    com.AddBatch(QStringLiteral("F_1.dat"), MixedBatch(kMixedSupplier));
    SandboxServe serve({QStringLiteral("--end-client-after"), QStringLiteral("<BillAddRq")});
    // The broker starts once; a second start fails (no ";" in it: that separates brokers).
    const QString started = com.Folder() + QStringLiteral("broker-started");
    const QString onceOnly =
        QStringLiteral(
            "sh -c \"test -e '%1' && exit 1 || touch '%1' && exec '%2' '%3tarvolaqb-rpbroker64.exe'\"")
            .arg(started, wine->wine64, wine->folder);
    RunOutcome stopped;
    {
        ComEnvironment environment(*wine, onceOnly, serve.Port());
        stopped = com.RunBackground();
    }
    const QString log = stopped.log.join(QLatin1Char('\n'));
    EXPECT_EQ(stopped.exitCode, 1) << log.toStdString();
    EXPECT_TRUE(
        log.contains(QStringLiteral("The connection to QuickBooks was lost and could not be opened again")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("sandbox company"))) << log.toStdString();
    EXPECT_EQ(com.PendingFiles(), QStringList{QStringLiteral("F_1.dat")});
    EXPECT_TRUE(com.HistoryFiles().isEmpty());
    EXPECT_FALSE(com.Result(QStringLiteral("F_1.dat")).exists);
    EXPECT_EQ(com.CountTransactions(QStringLiteral("Bill")), 1);
    // The vendor credit comes after the bill: nothing was sent after the loss.
    EXPECT_EQ(com.CountTransactions(QStringLiteral("VendorCredit")), 0);

    RunOutcome rerun;
    {
        ComEnvironment environment(*wine, wine->Broker(64), serve.Port());
        rerun = com.RunBackground();
    }
    EXPECT_EQ(rerun.exitCode, 0) << rerun.log.join(QLatin1Char('\n')).toStdString();
    ExpectPostedOnceAndArchived(com);
}

// The company file busy for the first calls: an unattended run waits and
// posts; busy beyond the window, it stops with nothing posted and the batch
// in Pending.
struct BusyCase {
    const char* name;
    const char* fault;
    bool posts;
};

class BusyCompanyFile : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyCompanyFile, IsWaitedForWithinTheWindow) {
    TARVOLAQB_REQUIRE_WINE(wine);
    const BusyCase& c = GetParam();
    LinkFolder com(kComCompany);
    // Three waits of 20 seconds fit a window of one minute (the tests' pause does not sleep).
    com.WriteOptions(QStringLiteral("BusyRetryMinutes=1\nBusyRetryIntervalSeconds=20"));
    com.AddDemoBatch(QStringLiteral("TVL_1001"));
    RunOutcome outcome;
    {
        SandboxServe serve;
        ComEnvironment environment(*wine, wine->Broker(64), serve.Port(), QString::fromUtf8(c.fault));
        outcome = com.RunBackground();
    }
    const QString log = outcome.log.join(QLatin1Char('\n'));
    EXPECT_EQ(outcome.log.filter(QStringLiteral("Reckon is busy: ")).size(), 3) << log.toStdString();
    if (c.posts) {
        EXPECT_EQ(outcome.exitCode, 0) << log.toStdString();
        EXPECT_EQ(com.HistoryFiles(), QStringList{QStringLiteral("TVL_1001.dat")});
        EXPECT_GT(com.CountTransactions(QStringLiteral("Bill")), 0);
    } else {
        EXPECT_EQ(outcome.exitCode, 1) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Reckon stayed busy for 1 minutes"))) << log.toStdString();
        EXPECT_EQ(com.PendingFiles(), QStringList{QStringLiteral("TVL_1001.dat")});
        EXPECT_EQ(com.CountTransactions(QStringLiteral("Bill")), 0);
        EXPECT_EQ(com.CountTransactions(QStringLiteral("JournalEntry")), 0);
    }
}

const BusyCase kBusyCases[] = {
    {"BusyForThreeCalls", "busy:3:0x80040414", true},
    {"BusyBeyondTheWindow", "busy:50", false},
};
INSTANTIATE_TEST_SUITE_P(ComUnderWine, BusyCompanyFile, ::testing::ValuesIn(kBusyCases),
                         [](const ::testing::TestParamInfo<BusyCase>& param) {
                             return std::string(param.param.name);
                         });

// A route whose COM runtime does not know the class (a server of the other
// bitness) hands over to the next one before anything is sent.
struct RouteCase {
    const char* name;
    int firstBits;
    const char* firstFault;
    int secondBits;
};

class Routes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routes, FallBackToTheNextRouteWhenTheClassIsNotRegistered) {
    TARVOLAQB_REQUIRE_WINE(wine);
    const RouteCase& c = GetParam();
    if ((c.firstBits == 32 || c.secondBits == 32) && wine->wine32.isEmpty())
        GTEST_SKIP() << "this machine cannot run 32-bit Windows programs (no 32-bit Wine loader, or a kernel "
                        "without 32-bit support)";
    ComCompany company;
    SandboxServe serve;
    ComEnvironment environment(*wine,
                               wine->Broker(c.firstBits, QString::fromUtf8(c.firstFault)) + QLatin1Char(';') +
                                   wine->Broker(c.secondBits),
                               serve.Port());
    const std::unique_ptr<RequestProcessor> processor = CreateRequestProcessor(company.path);
    processor->OpenConnection2(QString(), QStringLiteral("Tarvola - Quickbooks Accounting Link"),
                               ConnectionPreference::Local);
    const QString ticket = processor->BeginSession(company.path, 2);
    const QString accounts =
        processor->ProcessRequest(ticket, Envelope(QStringLiteral("<AccountQueryRq requestID=\"1\"/>")));
    EXPECT_TRUE(accounts.contains(QStringLiteral("<FullName>Cheque Account</FullName>")))
        << accounts.toStdString();
    processor->EndSession(ticket);
    processor->CloseConnection();
}

const RouteCase kRoutes[] = {
    {"RefusedThenSameBitness", 64, "not-installed", 64},
    {"Refused64BitThen32BitBroker", 64, "not-installed-64bit", 32},
    {"Only32Bit", 32, "", 32},
};
INSTANTIATE_TEST_SUITE_P(ComUnderWine, Routes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& param) {
                             return std::string(param.param.name);
                         });

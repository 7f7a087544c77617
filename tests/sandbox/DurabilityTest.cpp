// An answered add survives the process being killed; a refused request
// leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SandboxFixture.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/TrialBalance.h"

namespace tarvolaqb::sandbox::testing {
namespace {

// A minimal vendor add with a fixed name, so the parent can query it by FullName afterwards.
const QString kVendorAdd =
    QStringLiteral("<VendorAddRq requestID=\"1\"><VendorAdd><Name>Survivor</Name></VendorAdd></VendorAddRq>");

// The child process answers the add and is then killed with SIGKILL, so nothing is flushed or
// closed on the way out. The parent then checks that the company file still holds the vendor.
TEST_F(SandboxTest, AnAnsweredAddSurvivesAKilledProcess) {
    // The pipe carries the child's response to the parent; it is the only channel between them.
    int answered[2];
    ASSERT_EQ(pipe(answered), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Only the child runs this block. It never returns, because it either calls _exit or kills
    // itself.
    if (child == 0) {
        // The child answers the add on its own session, reports it, and dies
        // without closing anything.
        SandboxRequestProcessor processor{SandboxOptions{}};
        // A session of its own, opened in the child, so nothing the fixture set up is shared with
        // the parent's connection.
        processor.OpenConnection2(QString(), QStringLiteral("child"), ConnectionPreference::Local);
        const QString ticket = processor.BeginSession(path_, 2);
        const QByteArray response = processor.ProcessRequest(ticket, Envelope(kVendorAdd)).toUtf8();
        // A failed write ends the child with code 3. The assertion on WIFSIGNALED then fails
        // instead of the parent waiting on an empty pipe.
        if (write(answered[1], response.constData(), size_t(response.size())) < 0) _exit(3);
        // SIGKILL cannot be caught, so no destructor or close runs after the add was answered.
        kill(getpid(), SIGKILL);
    }
    // The parent closes its write end; otherwise read would never see end of file once the child
    // is gone.
    close(answered[1]);
    QByteArray response;
    char buffer[4096];
    // Reads until end of file, since the response may arrive in more than one chunk of 4096 bytes.
    for (ssize_t n; (n = read(answered[0], buffer, sizeof buffer)) > 0;) response.append(buffer, n);
    close(answered[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child really died of SIGKILL and did not exit through the write-failure
    // path.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(response.contains("statusCode=\"0\"")) << response.toStdString();

    // The query goes through the fixture's own session, a different connection from the dead
    // child's.
    const Answer answer =
        Send(QStringLiteral("<VendorQueryRq><FullName>Survivor</FullName></VendorQueryRq>"));
    EXPECT_EQ(answer.code, QStringLiteral("0"));
    // The ListID the child was given must appear in the parent's query result, so the stored
    // vendor is the same record and not a new one.
    EXPECT_TRUE(response.contains(answer.Value("VendorRet", "ListID").toUtf8()));
}

TEST_F(SandboxTest, ARefusedRequestLeavesNothingBehind) {
    // Each request fails on a later part after an earlier part would already have been accepted:
    // the bill on its second line's account, the journal on its 2.00 debit against a 1.00 credit.
    const char* const refused[] = {
        // The second line's account is unknown: the first line must not stay.
        "<BillAddRq><BillAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef>"
        "<ExpenseLineAdd><AccountRef><FullName>Purchases</FullName></AccountRef><Amount>1.00</Amount></"
        "ExpenseLineAdd>"
        "<ExpenseLineAdd><AccountRef><FullName>Nowhere</FullName></AccountRef><Amount>1.00</Amount></"
        "ExpenseLineAdd>"
        "</BillAdd></BillAddRq>",
        "<JournalEntryAddRq><JournalEntryAdd>"
        "<JournalDebitLine><AccountRef><FullName>Inventory</FullName></AccountRef><Amount>2.00</Amount></"
        "JournalDebitLine>"
        "<JournalCreditLine><AccountRef><FullName>Sales</FullName></AccountRef><Amount>1.00</Amount></"
        "JournalCreditLine>"
        "</JournalEntryAdd></JournalEntryAddRq>",
    };
    for (const char* request : refused)
        EXPECT_EQ(Send(QString::fromLatin1(request)).severity, QStringLiteral("Error"));
    // The queries must answer with status code 1, not 0.
    EXPECT_EQ(Send(QStringLiteral("<BillQueryRq/>")).code, QStringLiteral("1"));
    EXPECT_EQ(Send(QStringLiteral("<JournalEntryQueryRq/>")).code, QStringLiteral("1"));
    // The file is reopened straight from disk, and its trial balance must list no accounts, so
    // neither refused request left any posting behind.
    CompanyFile file(path_);
    EXPECT_TRUE(ComputeTrialBalance(file).accounts.empty());
}

}  // namespace
}  // namespace tarvolaqb::sandbox::testing

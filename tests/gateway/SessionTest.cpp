/*
 * Tests how the gateway opens, reopens and ends a company session on the sandbox, reading the
 * order of processor calls from CallLog and the pauses from the fixture's pause callback.
 * Reopening first ends the old session and connection, then connects with a preference that
 * depends on the remote flag. A failed open is also covered, as is the link customer check, on a
 * demo company and on an empty company that has no such customer.
 */
#include "SandboxGateway.h"

using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

using CompanySessionTest = SandboxGateway;

TEST_F(CompanySessionTest, ReopeningEndsTheOldSessionAndPausesBeforeConnectingAgain) {
    const QString firstTicket = gateway->Channel().SessionTicket();
    ASSERT_FALSE(firstTicket.isEmpty());
    // Build has already opened a session once, so the pause list starts with that first open's
    // 2000 ms.
    EXPECT_EQ(pauses, QList<int>{2000}) << "the first open pauses too";

    for (const bool remote : {true, false}) {
        processor.calls.clear();
        ASSERT_NO_THROW(gateway->Session().OpenCompanySession({companyPath, remote}));
        // A remote open passes preference 2 and a local open passes 1, and BeginSession is called
        // with mode 2 both times.
        EXPECT_EQ(processor.calls,
                  (QStringList{"EndSession", "CloseConnection",
                               QStringLiteral("OpenConnection2(,Tarvola - Quickbooks Accounting Link,%1)")
                                   .arg(remote ? 2 : 1),
                               "BeginSession(2)"}));
    }
    EXPECT_EQ(pauses, (QList<int>{2000, 2000, 2000}));
    EXPECT_EQ(ui.workingTitles.last(), "Connecting to Reckon");
    EXPECT_FALSE(ui.workingShown);
    EXPECT_TRUE(gateway->Session().CheckLinkCustomer()) << "the new session answers requests";
}

// The file does not exist, so BeginSession fails and no ticket is stored. The session is still
// reported as open, and later requests fail with the processor's message.
TEST_F(CompanySessionTest, FailedBeginSessionLeavesNoTicketAndLaterRequestsFail) {
    EXPECT_THROW(
        gateway->Session().OpenCompanySession({dir.filePath(QStringLiteral("missing.sandbox")), false}),
        LinkError);
    EXPECT_FALSE(ui.workingShown) << "the working dialog is hidden on the way out";
    EXPECT_TRUE(gateway->Session().SessionOpen());
    EXPECT_TRUE(gateway->Channel().SessionTicket().isEmpty());

    const PostResult vendor = gateway->Vendors().AddVendor(SupplierRecord{QStringLiteral("Acme")});
    EXPECT_FALSE(vendor.ok);
    EXPECT_FALSE(vendor.message.isEmpty()) << "the processor's own message";

    processor.calls.clear();
    gateway->Session().EndCompanySession();
    // Without a ticket, ending the session makes no processor call at all.
    EXPECT_TRUE(processor.calls.isEmpty()) << "nothing to end without a ticket";
}

TEST_F(CompanySessionTest, ShutdownEndsAnOpenSessionOnly) {
    gateway->Session().EndCompanySession();
    EXPECT_EQ(processor.calls, QStringList{"EndSession"}) << "the connection is left to the processor";
    EXPECT_TRUE(gateway->Channel().SessionTicket().isEmpty());
}

// One query is enough: a demo company has the link customer, so the warning stays hidden.
TEST_F(CompanySessionTest, LinkCustomerCheckSetsTheWarningLabel) {
    EXPECT_TRUE(gateway->Session().CheckLinkCustomer());
    EXPECT_FALSE(ui.customerWarningVisible);
    EXPECT_EQ(processor.calls, QStringList{"ProcessRequest"});
}

class EmptyCompanySession : public SandboxGateway {
protected:
    // Builds an empty company instead of the demo one, so the link customer is missing.
    void SetUp() override { Build({}, false); }
};

TEST_F(EmptyCompanySession, MissingLinkCustomerShowsTheWarning) {
    EXPECT_FALSE(gateway->Session().CheckLinkCustomer());
    EXPECT_TRUE(ui.customerWarningVisible);
}

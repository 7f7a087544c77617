/*
 * Each Ask function returns an optional answer and fills the problem text when it has none. The
 * tests run on the fixture's open sandbox session. ProbeEdition is run on a separate gateway for
 * each sandbox edition, each lacking one element.
 */
#include "SandboxGateway.h"
#include "gateway/PackageQueries.h"

// What the package says about itself, the company file and its edition, as
// the sandbox company answers it through the request processor port.
using namespace tarvolaqb;
using namespace tarvolaqb::fakes;

class PackageQueriesTest : public SandboxGateway {};

TEST_F(PackageQueriesTest, TheHostNamesItsProductVersionsAndFileMode) {
    QString problem;
    const std::optional<HostAnswer> host = AskHost(gateway->Channel(), problem);
    ASSERT_TRUE(host) << problem.toStdString();
    EXPECT_EQ(host->productName, QStringLiteral("Reckon Accounts (sandbox company)"));
    EXPECT_EQ(host->country, QStringLiteral("AU"));
    // The last supported version listed is 6.1, and older ones such as 1.0 are still in the list.
    EXPECT_EQ(host->supportedVersions.last(), QStringLiteral("6.1"));
    EXPECT_TRUE(host->supportedVersions.contains(QStringLiteral("1.0")));
    EXPECT_EQ(host->fileMode, QStringLiteral("MultiUser"));
    EXPECT_FALSE(host->automaticLogin);
}

TEST_F(PackageQueriesTest, TheCompanyIsNamedAfterItsFile) {
    QString problem;
    const std::optional<CompanyAnswer> company = AskCompany(gateway->Channel(), problem);
    ASSERT_TRUE(company) << problem.toStdString();
    // "company" is the base name of the sandbox's company file.
    EXPECT_EQ(company->companyName, QStringLiteral("company"));
}

// Each element an edition may lack: refused exactly where the company's
// edition lacks it, with the package's parse failure; the delete probe
// deletes nothing.
TEST_F(PackageQueriesTest, ProbesFindWhatTheEditionLacks) {
    const QString parseFailure =
        QStringLiteral("QuickBooks found an error when parsing the provided XML text stream.");
    const QStringList probed{QStringLiteral("IncludeLineItems"), QStringLiteral("IncludeRetElement"),
                             QStringLiteral("TxnDelRq"), QStringLiteral("FromModifiedDate")};
    // The first pass, with an empty name, lacks nothing, so no probe may be refused. Then one pass
    // for each probed element.
    for (const QString& lacking : QStringList{QString()} + probed) {
        SCOPED_TRACE(lacking.toStdString());
        sandbox::SandboxOptions options;
        if (!lacking.isEmpty()) options.missingElements = {lacking};
        sandbox::SandboxRequestProcessor edition(options);
        // A separate gateway with its own edition and a pause that does nothing, so the fixture's
        // gateway and session are not touched.
        Gateway probing(ui, {}, dir.path(), mappings, [](int) {});
        probing.SetRequestProcessor(&edition);
        probing.Session().OpenCompanySession({companyPath, false});
        const QList<EditionProbe> answers = ProbeEdition(probing.Channel());
        // Exactly one answer for each of the four probed elements.
        ASSERT_EQ(answers.size(), probed.size());
        for (const EditionProbe& answer : answers) {
            EXPECT_EQ(answer.answer == EditionProbe::Answer::Refused, answer.element == lacking)
                << answer.element.toStdString();
            if (answer.element == lacking) {
                EXPECT_EQ(answer.message, parseFailure);
            }
        }
        // The session is ended in each pass before the next edition's gateway opens one.
        probing.Session().EndCompanySession();
    }
}

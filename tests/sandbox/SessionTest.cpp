// The processor's five operations, their order, and the test settings
// (fault plan, request log, latency) read from the environment.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "SandboxFixture.h"
#include "core/LinkError.h"

namespace tarvolaqb::sandbox::testing {
namespace {

// The message of the LinkError `call` throws; empty when it throws nothing.
template <typename Call>
QString ErrorOf(Call call) {
    // Only LinkError is caught, so any other exception still fails the test. When the call does
    // not throw, the result is empty, and any contains() check on it fails.
    try {
        call();
    } catch (const LinkError& error) {
        return error.message();
    }
    return QString();
}

// requestID 0 is checked later to confirm that a planned refusal still echoes the request's ID.
const QString kQuery = Envelope(QStringLiteral("<ClassQueryRq requestID=\"0\"/>"));

// Steps through the required order: OpenConnection2, then BeginSession, then ProcessRequest with
// the current ticket, then EndSession, then CloseConnection. Each step taken too early must give
// an error that names what is missing.
TEST(SandboxSession, CallsOutOfOrderFailWithAClearMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.sbx"));
    CreateCompany(path, false);
    SandboxRequestProcessor processor{SandboxOptions{}};
    EXPECT_TRUE(
        ErrorOf([&] { processor.BeginSession(path, 2); }).contains(QStringLiteral("OpenConnection2")));
    EXPECT_TRUE(ErrorOf([&] {
                    processor.ProcessRequest(QStringLiteral("t"), kQuery);
                }).contains(QStringLiteral("not open")));
    processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
    EXPECT_TRUE(ErrorOf([&] {
                    processor.ProcessRequest(QString(), kQuery);
                }).contains(QStringLiteral("BeginSession")));
    const QString ticket = processor.BeginSession(path, 2);
    EXPECT_FALSE(ticket.isEmpty());
    EXPECT_TRUE(ErrorOf([&] { processor.BeginSession(path, 2); }).contains(QStringLiteral("already open")));
    EXPECT_TRUE(ErrorOf([&] {
                    processor.ProcessRequest(QStringLiteral("stale"), kQuery);
                }).contains(QStringLiteral("ticket")));
    // CloseConnection is refused while a session is still open; the message asks the caller to end
    // the session first.
    EXPECT_TRUE(ErrorOf([&] { processor.CloseConnection(); }).contains(QStringLiteral("end it")));
    EXPECT_TRUE(processor.ProcessRequest(ticket, kQuery).contains(QStringLiteral("ClassQueryRs")));
    processor.EndSession(ticket);
    EXPECT_TRUE(
        ErrorOf([&] { processor.ProcessRequest(ticket, kQuery); }).contains(QStringLiteral("BeginSession")));
    processor.CloseConnection();
    // The connection and session can be opened again, as the link does on new settings.
    processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
    // After closing and reopening, a new session must get a different ticket, so a ticket from the
    // old session cannot be reused.
    EXPECT_NE(processor.BeginSession(path, 2), ticket);
}

TEST(SandboxSession, MissingUnreadableOrForeignFilesAreRefused) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.sbx"));
    const QString foreign = dir.filePath(QStringLiteral("notes.txt"));
    QFile notes(foreign);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a company\n");
    notes.close();
    SandboxRequestProcessor processor{SandboxOptions{}};
    processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
    // The three cases are a path that does not exist, a text file that is not a company, and a
    // folder. Each error message must start with the same prefix followed by the path.
    for (const QString& path : {missing, foreign, dir.path()}) {
        const QString message = ErrorOf([&] { processor.BeginSession(path, 2); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Could not open the company file ") + path))
            << message.toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing)) << "opening must not create a company";
    // CreateCompany refuses to overwrite any existing file, even one that is not a company.
    EXPECT_TRUE(ErrorOf([&] { CreateCompany(foreign, false); }).contains(QStringLiteral("already exists")));
}

TEST(SandboxFaultPlan, ReadsEntriesAndRefusesWhatItCannotRead) {
    // Entries are separated by ';' and may have spaces after it. "3:3180:Custom: with colon" gives
    // request 3 code 3180, severity Error and the message "Custom: with colon" (only the first two
    // colons split). "4:500" gives severity Warn.
    const FaultPlan plan = FaultPlan::Parse(
        QStringLiteral("2:fail; 3:3180:Custom: with colon;4:500;5:lose:Connection dropped;6:die"));
    EXPECT_FALSE(plan.For(1));
    EXPECT_EQ(plan.For(2)->kind, Fault::Kind::Fail);
    EXPECT_EQ(plan.For(5)->kind, Fault::Kind::LoseAnswer);
    EXPECT_EQ(plan.For(5)->status.message, QStringLiteral("Connection dropped"));
    EXPECT_EQ(plan.For(6)->kind, Fault::Kind::Die);
    EXPECT_EQ(plan.For(3)->status.code, 3180);
    EXPECT_EQ(plan.For(3)->status.severity, QStringLiteral("Error"));
    EXPECT_EQ(plan.For(3)->status.message, QStringLiteral("Custom: with colon"));
    EXPECT_EQ(plan.For(4)->status.severity, QStringLiteral("Warn"));
    // Rejected in turn: an entry with no request number, request number 0, a number that is not
    // numeric, a number with no kind, and an unknown kind.
    for (const char* bad : {"fail", "0:fail", "x:fail", "2", "2:explode"})
        EXPECT_THROW(FaultPlan::Parse(QString::fromLatin1(bad)), LinkError) << bad;
}

class SandboxOptionsTest : public SandboxTest {
protected:
    // Clears the variables after each test so that later tests in the same process do not pick up
    // faults, latency or logging.
    void TearDown() override {
        qunsetenv("TARVOLAQB_SANDBOX_LATENCY_MS");
        qunsetenv("TARVOLAQB_SANDBOX_FAULTS");
        qunsetenv("TARVOLAQB_SANDBOX_REQUEST_LOG");
    }
};

TEST_F(SandboxOptionsTest, FaultPlanAndRequestLogFromTheEnvironment) {
    const QString log = dir_.filePath(QStringLiteral("requests.log"));
    qputenv("TARVOLAQB_SANDBOX_FAULTS", "2:fail:Reckon is busy;3:3180:Refused as planned");
    qputenv("TARVOLAQB_SANDBOX_REQUEST_LOG", log.toUtf8());
    qputenv("TARVOLAQB_SANDBOX_LATENCY_MS", "1");
    // This processor is built after the variables are set, unlike the fixture's processor_, which
    // was built with empty SandboxOptions. The plan counts this processor's requests from 1.
    SandboxRequestProcessor processor;
    processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
    const QString ticket = processor.BeginSession(path_, 2);
    EXPECT_TRUE(processor.ProcessRequest(ticket, kQuery).contains(QStringLiteral("statusCode=\"0\"")));
    // Request 2 follows "2:fail": the call throws, and the error carries the planned message
    // instead of returning a response.
    EXPECT_EQ(ErrorOf([&] { processor.ProcessRequest(ticket, kQuery); }), QStringLiteral("Reckon is busy"));
    const QString refused = processor.ProcessRequest(ticket, kQuery);
    EXPECT_TRUE(refused.contains(
        QStringLiteral("statusCode=\"3180\" statusSeverity=\"Error\" statusMessage=\"Refused as planned\"")))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("requestID=\"0\"")));

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(file.readAll());
    // Request, response; the failed request (no response); request, response.
    const QStringList roots = {QStringLiteral("QBXMLMsgsRq"), QStringLiteral("QBXMLMsgsRs"),
                               QStringLiteral("QBXMLMsgsRq"), QStringLiteral("QBXMLMsgsRq"),
                               QStringLiteral("QBXMLMsgsRs")};
    // Each search starts one character past the previous match, so the five roots must appear in
    // this order, not just somewhere in the log.
    qsizetype at = 0;
    for (const QString& root : roots) {
        at = logged.indexOf(QLatin1Char('<') + root, at);
        ASSERT_GE(at, 0) << root.toStdString();
        ++at;
    }
    // Five XML documents in the log: three requests plus two responses, since the failed request
    // logged no response.
    EXPECT_EQ(logged.count(QStringLiteral("<?xml")), 5);
}

TEST_F(SandboxOptionsTest, LatencyIsOneValueOrARange) {
    qputenv("TARVOLAQB_SANDBOX_LATENCY_MS", "20-50");
    const SandboxOptions range = SandboxOptions::FromEnvironment();
    // "20-50" sets the lower bound to 20 and the upper bound to 50; a single number is also
    // accepted.
    EXPECT_EQ(range.latencyMs, 20);
    EXPECT_EQ(range.latencyMaxMs, 50);
    // Rejected in turn: a non-number, a negative value, a reversed range, three parts, and a
    // missing upper bound.
    for (const char* bad : {"fast", "-1", "50-20", "1-2-3", "5-"}) {
        qputenv("TARVOLAQB_SANDBOX_LATENCY_MS", bad);
        EXPECT_THROW(SandboxOptions::FromEnvironment(), LinkError) << bad;
    }
}

}  // namespace
}  // namespace tarvolaqb::sandbox::testing

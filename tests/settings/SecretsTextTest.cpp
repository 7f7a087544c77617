/*
 * Checks the two text helpers used to take secrets out of aclink.ini: WithoutIniKeys deletes the
 * lines that set given group and key pairs from raw ini bytes, and ParseSecretsInput reads piped
 * name=value lines into a map keyed by Secret. A line it cannot use is reported by number in the
 * problem text, which never echoes the line.
 */
#include <gtest/gtest.h>

#include "settings/IniText.h"
#include "settings/SecretsMove.h"

// The secrets' lines leave aclink.ini; every other byte stays.
using namespace tarvolaqb;

namespace {

// Group and key pairs to strip; the cases show that both are matched without regard to letter case
// and only in their own group.
const QList<IniKey> kSecretKeys{{QStringLiteral("Link"), QStringLiteral("DatabasePassword")},
                                {QStringLiteral("Alert"), QStringLiteral("Password")}};

}  // namespace

TEST(IniText, OnlyTheSecretsLinesLeaveTheFile) {
    struct Case {
        const char* what;
        QByteArray before;
        QByteArray after;
    };
    // In the first case an inline comment after a value goes with its line, and CRLF endings
    // survive. In the third case the byte order mark before "[link]" still lets the group match, a
    // group given twice is matched both times, and a final line with no line end is removed
    // without leaving a stray one.
    const QList<Case> cases{
        {"CRLF, comments, blank lines and other keys kept in order",
         "; link options\r\n[Link]\r\nSiteRoot=https://example.test\r\nDatabasePassword = db pw ; old\r\n"
         "\r\nHoldBatchesWithProblems=true\r\n\r\n[Alert]\r\nHost=smtp.example.test\r\nPassword=mail\r\n"
         "To=a@example.test\r\n",
         "; link options\r\n[Link]\r\nSiteRoot=https://example.test\r\n"
         "\r\nHoldBatchesWithProblems=true\r\n\r\n[Alert]\r\nHost=smtp.example.test\r\n"
         "To=a@example.test\r\n"},
        {"a Password of another group and commented-out lines stay",
         "[Other]\nPassword=keep\nDatabasePassword=keep\n[Link]\n;DatabasePassword=old\n#DatabasePassword="
         "old\n"
         "DatabasePassword=new\n",
         "[Other]\nPassword=keep\nDatabasePassword=keep\n[Link]\n;DatabasePassword=old\n#DatabasePassword="
         "old\n"},
        {"any letter case, indented, a group given twice, no line end at the end",
         "\xEF\xBB\xBF[link]\n  databasepassword=a\n[Alert]\nPASSWORD=b\n[Link]\nDatabasePassword=c",
         "\xEF\xBB\xBF[link]\n[Alert]\n[Link]\n"},
        {"a file without secrets is left alone", "[Link]\nSiteRoot=https://x.test\n",
         "[Link]\nSiteRoot=https://x.test\n"},
        {"a key that only starts like one stays", "[Link]\nDatabasePasswordOld=x\n[Alert]\nPasswordHint=y\n",
         "[Link]\nDatabasePasswordOld=x\n[Alert]\nPasswordHint=y\n"},
    };
    // On failure each case prints its description, so the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(WithoutIniKeys(c.before, kSecretKeys), c.after) << c.what;
}

TEST(SecretsInput, PipedLinesNameEachSecret) {
    // The value is everything after the first '=', so "db=pw with spaces " keeps its inner '=' and
    // trailing blank while the CR is dropped. The blank line is skipped, "alertpassword" matches
    // regardless of case, and ';' is kept as part of the value.
    const SecretsInput both =
        ParseSecretsInput("DatabasePassword=db=pw with spaces \r\n\nalertpassword=m;ail\n");
    EXPECT_TRUE(both.problem.isEmpty());
    EXPECT_EQ(both.values.value(Secret::DatabasePassword), QStringLiteral("db=pw with spaces "));
    EXPECT_EQ(both.values.value(Secret::AlertPassword), QStringLiteral("m;ail"));

    // An empty value leaves that Secret out of the map altogether; it is not stored as an empty
    // string.
    const SecretsInput oneEmpty = ParseSecretsInput("DatabasePassword=\nAlertPassword=x");
    EXPECT_FALSE(oneEmpty.values.contains(Secret::DatabasePassword))
        << "an empty value leaves it to aclink.ini";
    EXPECT_EQ(oneEmpty.values.value(Secret::AlertPassword), QStringLiteral("x"));

    // One input has a line without '=' after a good line, and the other uses a name that is not a
    // known secret. Each must give a problem starting "Line " that does not contain the offending
    // line's text.
    for (const QByteArray& wrong :
         {QByteArray("DatabasePassword=a\nhunter2\n"), QByteArray("Password=x\n")}) {
        const SecretsInput input = ParseSecretsInput(wrong);
        EXPECT_TRUE(input.problem.startsWith(QStringLiteral("Line "))) << input.problem.toStdString();
        EXPECT_FALSE(input.problem.contains(QStringLiteral("hunter2")))
            << "the line itself is never repeated";
    }
}

/*
 * Tests two parts. TakeOverLookupFile moves a lookup file from the pending folder into the program
 * folder and returns the path of the program folder's copy, or an empty string when there is none.
 * ProgramOptions::Load reads an ini file from the program folder and keeps the defaults for values
 * that are missing, empty or out of range.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/LookupFiles.h"
#include "settings/ProgramOptions.h"

using namespace tarvolaqb;

namespace {

// An ASSERT inside a void helper returns only from this helper. The test goes on after a failed
// open.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Returns "<missing>" for a file that cannot be opened, so a comparison with the expected content
// fails visibly instead of matching empty bytes.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(TakeOverLookupFile, ANewFileReplacesTheKeptCopyAndAnOldCopyKeepsServing) {
    QTemporaryDir pending, program;
    const QString name = QString::fromLatin1(kTaxCodeLookupFile);
    const QString kept = QDir(program.path()).filePath(name);
    const QString arrived = QDir(pending.path()).filePath(name);

    // nothing exported yet
    EXPECT_EQ(TakeOverLookupFile(pending.path(), program.path(), name), QString());

    // With only a kept copy, its path is returned and its content is left as it was.
    Write(kept, "old");
    EXPECT_EQ(TakeOverLookupFile(pending.path() + QStringLiteral("/"), program.path(), name), kept);
    EXPECT_EQ(Read(kept), QByteArray("old"));

    // A newly arrived file overwrites the kept copy and is removed from the pending folder.
    Write(arrived, "new");
    EXPECT_EQ(TakeOverLookupFile(pending.path() + QStringLiteral("/"), program.path(), name), kept);
    EXPECT_EQ(Read(kept), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(arrived));

    // an empty Pending folder setting still finds the kept copy
    EXPECT_EQ(TakeOverLookupFile(QString(), program.path(), name), kept);
}

TEST(TakeOverLookupFile, AFailedMoveLeavesTheLookupUnavailable) {
    QTemporaryDir pending, program;
    const QString name = QString::fromLatin1(kCostCentreLookupFile);
    Write(QDir(pending.path()).filePath(name), "new");
    // a folder of that name in the program folder cannot be replaced by the file
    ASSERT_TRUE(QDir(program.path()).mkpath(name + QStringLiteral("/inside")));
    EXPECT_EQ(TakeOverLookupFile(pending.path(), program.path(), name), QString());
    EXPECT_TRUE(QFile::exists(QDir(pending.path()).filePath(name)));
}

TEST(ProgramOptions, DefaultsAndOverrides) {
    QTemporaryDir program;
    const ProgramOptions defaults = ProgramOptions::Load(program.path());
    EXPECT_EQ(defaults.DatabasePassword, QStringLiteral("masterkey"));
    EXPECT_TRUE(defaults.SiteRoot.startsWith(QStringLiteral("https://")));
    EXPECT_FALSE(defaults.SiteRoot.endsWith(QLatin1Char('/')));

    struct Case {
        QByteArray ini;
        QString password;
        QString root;
    };
    // Trace: a trailing slash is dropped from SiteRoot. Empty values keep the defaults. The
    // section and key names match in any case, CRLF line endings and a comment line are accepted,
    // quotes around the address are removed, and the password keeps its , ; # = marks while its
    // trailing space is trimmed.
    const Case cases[] = {
        {"[Link]\nDatabasePassword=s3cret\nSiteRoot=https://example.test/\n", QStringLiteral("s3cret"),
         QStringLiteral("https://example.test")},
        // a plain http address is not taken: the update page must not be rewritable on the way
        {"[Link]\nSiteRoot=http://example.test\n", defaults.DatabasePassword, defaults.SiteRoot},
        {"[Link]\nSiteRoot=\nDatabasePassword=\n", defaults.DatabasePassword, defaults.SiteRoot},
        // written by hand: CRLF, a comment, the password's marks kept, the address quoted
        {"; link\r\n[link]\r\ndatabasepassword = pw,with;marks#1=2 \r\nSiteRoot=\"https://q.test/\"\r\n",
         QStringLiteral("pw,with;marks#1=2"), QStringLiteral("https://q.test")},
    };
    for (const Case& c : cases) {
        Write(QDir(program.path()).filePath(ProgramOptions::FileName()), c.ini);
        const ProgramOptions options = ProgramOptions::Load(program.path());
        EXPECT_EQ(options.DatabasePassword, c.password) << c.ini.constData();
        EXPECT_EQ(options.SiteRoot, c.root) << c.ini.constData();
    }
}

// The waits for the package, as an administrator writes them; what is not a
// number in range keeps the documented default.
TEST(ProgramOptions, WaitsForThePackage) {
    QTemporaryDir program;
    // otherRunMinutes defaults to 30 in the struct, so cases that leave it out expect 30.
    struct Case {
        QByteArray ini;
        int busyMinutes;
        int busyInterval;
        int replyTimeout;
        int otherRunMinutes = 30;
    };
    // Trace: an empty file gives 15, 60, 600 and 30. Zero is taken for BusyRetryMinutes and
    // WaitForOtherRunMinutes, but a zero interval falls back to 60. Negative and non-numeric
    // values fall back, and the spaces around keys and values are trimmed.
    const Case cases[] = {
        {"", 15, 60, 600},
        {"[Link]\nBusyRetryMinutes = 0\nBusyRetryIntervalSeconds=30\nReplyTimeoutSeconds=1800\n"
         "WaitForOtherRunMinutes=0\n",
         0, 30, 1800, 0},
        {"[Link]\nBusyRetryMinutes=-5\nBusyRetryIntervalSeconds=0\nReplyTimeoutSeconds=soon\n"
         "WaitForOtherRunMinutes=-1\n",
         15, 60, 600, 30},
        {"[Link]\r\nWaitForOtherRunMinutes = 90 \r\n", 15, 60, 600, 90},
    };
    for (const Case& c : cases) {
        Write(QDir(program.path()).filePath(ProgramOptions::FileName()), c.ini);
        const ProgramOptions options = ProgramOptions::Load(program.path());
        EXPECT_EQ(options.BusyRetryMinutes, c.busyMinutes) << c.ini.constData();
        EXPECT_EQ(options.BusyRetryIntervalSeconds, c.busyInterval) << c.ini.constData();
        EXPECT_EQ(options.ReplyTimeoutSeconds, c.replyTimeout) << c.ini.constData();
        EXPECT_EQ(options.WaitForOtherRunMinutes, c.otherRunMinutes) << c.ini.constData();
    }
}

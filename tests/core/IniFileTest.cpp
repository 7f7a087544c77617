/*
 * Tests IniFile against hand-written text: how values are trimmed and unquoted, how comments,
 * letter case, repeated groups, byte-order marks and the two encodings are handled, and what a
 * missing file gives. Values are read through FromText or Read and then queried with Value, Keys
 * and Has.
 */
#include <gtest/gtest.h>

#include "core/IniFile.h"

// aclink.ini as people write it by hand: every value taken whole.
using namespace tarvolaqb;

TEST(IniFile, ValuesAreTakenWholeAsWritten) {
    struct Case {
        const char* what;
        QByteArray text;
        const char* group;
        const char* key;
        QString value;
    };
    // Missing keys and empty values are both expected as QString(); an empty and a null QString
    // compare equal, so these cases cannot tell "absent" from "set to nothing". A quote is removed
    // only when it wraps the whole value, and a '#' or ';' after the first character stays part of
    // the value.
    const QList<Case> cases{
        {"commas and semicolons unquoted", "[Alert]\r\nPassword=s3cret,with;marks\r\n", "Alert", "Password",
         QStringLiteral("s3cret,with;marks")},
        {"'=' and '#' inside a value", "[Link]\nDatabasePassword=a=b#c\n", "Link", "DatabasePassword",
         QStringLiteral("a=b#c")},
        {"blanks around key and value dropped", "[Alert]\n  User  =   alert   \n", "Alert", "User",
         QStringLiteral("alert")},
        {"double quotes keep inner blanks", "[Alert]\nPassword=\"  two words ; x \"\n", "Alert", "Password",
         QStringLiteral("  two words ; x ")},
        {"single quotes too", "[Alert]\nPassword=' a,b '\n", "Alert", "Password", QStringLiteral(" a,b ")},
        {"a quote inside an unquoted value stays", "[Alert]\nPassword=it's \"ok\n", "Alert", "Password",
         QStringLiteral("it's \"ok")},
        {"comments with ; and # skipped, the value after them read",
         "; notes\r\n# more notes\r\n[Link]\r\n;SiteRoot=https://old.test\r\nSiteRoot=https://new.test\r\n",
         "Link", "SiteRoot", QStringLiteral("https://new.test")},
        {"group and key in another letter case", "[LINK]\nholdbatcheswithproblems=true\n", "Link",
         "HoldBatchesWithProblems", QStringLiteral("true")},
        {"a key set twice keeps its last value",
         "[Link]\nBusyRetryMinutes=5\n[Alert]\nHost=x\n[Link]\n"
         "BusyRetryMinutes=7\n",
         "Link", "BusyRetryMinutes", QStringLiteral("7")},
        {"a byte-order mark and no line end at the end", "\xEF\xBB\xBF[Link]\r\nSiteRoot=https://a.test",
         "Link", "SiteRoot", QStringLiteral("https://a.test")},
        {"Windows-1252 text from an ANSI editor", "[Alert]\r\nPassword=caf\xE9\x80\r\n", "Alert", "Password",
         QStringLiteral("caf\u00e9\u20ac")},
        {"UTF-8 text", "[Alert]\nPassword=caf\xC3\xA9\n", "Alert", "Password", QStringLiteral("caf\u00e9")},
        {"the same key in another group is not this one", "[Other]\nPassword=no\n[Alert]\nHost=x\n", "Alert",
         "Password", QString()},
        {"a key before any group belongs to none", "Password=no\n[Alert]\n", "Alert", "Password", QString()},
        {"an empty value", "[Alert]\nPassword=\n", "Alert", "Password", QString()},
    };
    // The case's label is streamed into each failure so the failing row can be found among the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::FromText(c.text).Value(QLatin1String(c.group), QLatin1String(c.key)), c.value)
            << c.what;
}

TEST(IniFile, KeysOfAGroupAsWritten) {
    const IniFile ini =
        IniFile::FromText("[Alert]\nHost=a\n;To=x\nrecipients=b\n[alert]\nhost=c\nWhen=always\n");
    // Both spellings of the group merge into one. Each key is listed once in the spelling where it
    // first appears ("Host", not "host"), and the commented ";To" is not a key.
    EXPECT_EQ(ini.Keys(QStringLiteral("Alert")),
              (QStringList{QStringLiteral("Host"), QStringLiteral("recipients"), QStringLiteral("When")}));
    EXPECT_TRUE(ini.Has(QStringLiteral("ALERT"), QStringLiteral("when")));
    EXPECT_FALSE(ini.Has(QStringLiteral("Alert"), QStringLiteral("To")));
    // The later "host=c" in the second spelling of the group replaces "Host=a".
    EXPECT_EQ(ini.Value(QStringLiteral("Alert"), QStringLiteral("Host")), QStringLiteral("c"));
}

TEST(IniFile, AMissingFileHoldsNothing) {
    const IniFile ini = IniFile::Read(QStringLiteral("/nonexistent/aclink.ini"));
    EXPECT_TRUE(ini.Keys(QStringLiteral("Link")).isEmpty());
    // The third argument is the default, returned because a file that cannot be opened holds no
    // keys.
    EXPECT_EQ(ini.Value(QStringLiteral("Link"), QStringLiteral("SiteRoot"), QStringLiteral("d")),
              QStringLiteral("d"));
}

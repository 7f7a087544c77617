/*
 * Table-driven tests for the pure page functions. IsNewerVersion compares dotted versions part by
 * part. FindUpdateLink picks a link out of the page text for a running version. DownloadAddress
 * and UpdatePageAddress build addresses on a site root. Each row streams its name or inputs, so a
 * failure names the row.
 */
#include <gtest/gtest.h>

#include "updates/SiteAddress.h"
#include "updates/UpdatePage.h"
#include "updates/VersionCompare.h"

using namespace tarvolaqb;

TEST(IsNewerVersion, ComparesPartByPart) {
    struct Case {
        const char* running;
        const char* offered;
        bool newer;
    };
    // Text with anything other than digits and dots, an empty part, or an empty string on either
    // side makes the comparison false. It is never treated as newer.
    const Case cases[] = {
        {"2021.1.0.9", "2021.1.0.10", true},
        {"2021.1.0.10", "2021.1.1.0", true},  // joining the digits would make this one older
        {"2021.1.1.0", "2021.1.0.10", false},
        {"2021.1.0.10", "2021.1.0.10", false},
        {"2021.1.0.10", "2021.1.0.9", false},
        {"2021.1", "2021.1.0.0", false},  // a missing part counts as 0
        {"2021.1", "2021.1.0.1", true},
        {"2021.01.0.9", "2021.1.0.10", true},                   // leading zeros do not matter
        {"2021.1.0.9", "2021.1.0.99999999999999999999", true},  // beyond any integer type
        {" 2021.1.0.9", "2021.1.0.10 ", true},
        {"", "2021.1.0.10", false},
        {"2021.1.0.9", "", false},
        {"2021.1.0.9", "2021.1.0.1a", false},
        {"2021.1.0.9", "v2022", false},
        {"2021.1.0.9", "2022..1", false},
        {"2008.1.0.", "2021.1.0.10", false},  // the debug prompt's unfinished text
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.running), QString::fromLatin1(c.offered)), c.newer)
            << c.running << " -> " << c.offered;
}

TEST(FindUpdateLink, CurrentAndVersionSpecificLines) {
    struct Case {
        const char* name;
        const char* page;
        const char* running;
        // nullopt means no line gave a link. An empty QString means a matching specific line that
        // carries no link after its version.
        std::optional<QString> link;
    };
    // A CURRENT_VERSION line offers only when its version is newer than the running one. A line
    // starting with the running version offers whatever its version is. The first line that gives
    // a link decides.
    const Case cases[] = {
        {"later current version", "CURRENT_VERSION=2021.1.0.10,/path", "2021.1.0.9", "/path"},
        {"later by its third part", "CURRENT_VERSION=2021.1.1.0,/path", "2021.1.0.10", "/path"},
        {"current version is ours", "CURRENT_VERSION=2021.1.0.10,/path", "2021.1.0.10", std::nullopt},
        {"current version is older", "CURRENT_VERSION=2021.1.0.9,/path", "2021.1.0.10", std::nullopt},
        {"name in any case, items trimmed", "Current_Version= 2022.1.0.0 , /new.exe ", "2021.1.0.9",
         "/new.exe"},
        {"line holding our version", "2021.1.0.12,/path", "2021.1.0.1", "/path"},
        {"same version, later specific line", "CURRENT_VERSION=2021.1.0.10,/cur\r\nnotes\r\n2021.1.0.10,/fix",
         "2021.1.0.10", "/fix"},
        {"first line that gives a link wins", "2021.1.0.9,/first\n2021.1.0.9,/second", "2021.1.0.9",
         "/first"},
        {"only the first current line counts", "CURRENT_VERSION=2021.1.0.9,/a\nCURRENT_VERSION=2030.1.0.0,/b",
         "2021.1.0.9", std::nullopt},
        {"first current value used on a later current line",
         "CURRENT_VERSION=2030.1.0.0,/a\nCURRENT_VERSION=2021.1.0.1,/b", "2021.1.0.9", "/a"},
        {"exact-case name never matches as specific", "x CURRENT_VERSION 2021.1.0.9,/p", "2021.1.0.9",
         std::nullopt},
        {"specific line without a link", "2021.1.0.9", "2021.1.0.9", ""},
        {"unknown running version", "CURRENT_VERSION=2030.1.0.0,/a\n,/b", "", std::nullopt},
        {"empty page", "", "2021.1.0.9", std::nullopt},
        {"lines split at CR alone", "x\r2021.1.0.9,/cr", "2021.1.0.9", "/cr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindUpdateLink(QString::fromLatin1(c.page), QString::fromLatin1(c.running)), c.link)
            << c.name;
}

TEST(DownloadAddress, StaysOnTheMakersSite) {
    const QString root = QStringLiteral("https://www.harrowfield.co.nz");
    struct Case {
        const char* link;
        const char* address;  // empty: refused
    };
    // A link must be empty or start with a slash. A leading '@', '.' or ':' would change the host
    // or port and is refused, as is a relative path. Spaces and queries are passed through as they
    // are.
    const Case cases[] = {
        {"/Update/Tarvola/setup.exe", "https://www.harrowfield.co.nz/Update/Tarvola/setup.exe"},
        {"", "https://www.harrowfield.co.nz"},
        {"/a b.htm?x=1", "https://www.harrowfield.co.nz/a b.htm?x=1"},
        {"@evil.example/setup.exe", ""},
        {".evil.example/setup.exe", ""},
        {":8443/setup.exe", ""},
        {"Update/x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadAddress(root, QString::fromLatin1(c.link)), QString::fromLatin1(c.address))
            << c.link;
    // The update page sits at a fixed path under the same root the downloads use.
    EXPECT_EQ(UpdatePageAddress(root).toString(),
              QStringLiteral("https://www.harrowfield.co.nz/Update/Tarvola/qblink.htm"));
}

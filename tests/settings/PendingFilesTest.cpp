/*
 * Checks that the pending count covers only the folder's own top-level entries whose names end in
 * .dat in any letter case, hidden entries and directories included, that a missing or blank folder
 * counts zero, and that the label uses the singular only for one file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/PendingFiles.h"

using namespace tarvolaqb;

namespace {
// Creates or empties a zero-length file at path, printing the path if it cannot be opened; an
// ASSERT here returns from this helper only, not from the calling test.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}
}  // namespace

TEST(CountPendingFiles, CountsEveryDatEntryAndNothingElse) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    EXPECT_EQ(CountPendingFiles(dir.path()), 0);
    // An empty folder counts zero, and one matching file counts one.
    Touch(folder.filePath(QStringLiteral("RN_00001.dat")));
    EXPECT_EQ(CountPendingFiles(dir.path()), 1);
    Touch(folder.filePath(QStringLiteral("RN_00002.DAT")));
    Touch(folder.filePath(QStringLiteral(".hidden.dat")));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("odd.dat")));
    Touch(folder.filePath(QStringLiteral("costcentre.lup")));
    Touch(folder.filePath(QStringLiteral("notes.dat.txt")));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("History")));
    Touch(folder.filePath(QStringLiteral("History/RN_00000.dat")));
    // Four entries count: RN_00001.dat, RN_00002.DAT, .hidden.dat and the directory odd.dat;
    // costcentre.lup, notes.dat.txt and History/RN_00000.dat one level down do not.
    EXPECT_EQ(CountPendingFiles(dir.path()), 4);
    // A trailing slash on the folder gives the same count.
    EXPECT_EQ(CountPendingFiles(dir.path() + QStringLiteral("/")), 4);
}

TEST(CountPendingFiles, AMissingOrEmptyFolderCountsNone) {
    QTemporaryDir dir;
    EXPECT_EQ(CountPendingFiles(dir.filePath(QStringLiteral("absent"))), 0);
    EXPECT_EQ(CountPendingFiles(QString()), 0);
    // A blank-only path counts zero, like the empty one, instead of being read as some other
    // folder.
    EXPECT_EQ(CountPendingFiles(QStringLiteral("   ")), 0);
}

TEST(PendingCountText, SingularOnlyForOne) {
    EXPECT_EQ(PendingCountText(0), QStringLiteral("There are [0] files waiting to be processed"));
    EXPECT_EQ(PendingCountText(1), QStringLiteral("There is [1] file waiting to be processed"));
    EXPECT_EQ(PendingCountText(2), QStringLiteral("There are [2] files waiting to be processed"));
    // Before any count has been made, the brackets stay empty and the plural wording is used.
    EXPECT_EQ(PendingCountTextBeforeFirstCount(),
              QStringLiteral("There are [] files waiting to be processed"));
}

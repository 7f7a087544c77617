/*
 * Tests how a program's version record is read. GetFileVersionText looks in a folder for the
 * program file and takes the version that follows a marker. ShowVersionInCaption adds that version
 * to a window caption. The cases show that a record needs four numeric parts and an end byte, and
 * that a marker with no version is passed over for the next record. A renamed or missing program,
 * or a missing folder, gives an empty string.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "UpdatesFixtures.h"
#include "updates/FileVersion.h"

using namespace tarvolaqb;

TEST(FileVersion, ReadsTheRecordFromTheProgramFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* version;  // empty: none
    };
    const QByteArray marker(TARVOLAQB_VERSION_RECORD_MARKER);
    const Case cases[] = {
        {"record", ProgramBytes("2021.1.0.10"), "2021.1.0.10"},
        {"foreign program", QByteArray(4096, 'x'), ""},
        {"empty file", QByteArray(), ""},
        {"marker without a version first", marker + QByteArray(8, '\0') + ProgramBytes("2022.3.4.5"),
         "2022.3.4.5"},
        {"three parts", ProgramBytes("2021.1.0"), ""},
        {"letters", ProgramBytes("2021.1.0.x"), ""},
        {"no end byte", QByteArray(10, ' ') + marker + "2021.1.0.10", ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        WriteProgramFile(folder.path(), c.bytes);
        EXPECT_EQ(GetFileVersionText(folder.path()), QString::fromLatin1(c.version)) << c.name;
    }
}

TEST(FileVersion, RenamedOrMissingProgramHasNone) {
    QTemporaryDir folder;
    const QString path = WriteProgramFile(folder.path(), ProgramBytes("2021.1.0.10"));
    // After the rename the folder holds no file with the expected program name, so nothing is
    // read.
    ASSERT_TRUE(QFile::rename(path, folder.filePath("tarvolaqb-old")));
    EXPECT_EQ(GetFileVersionText(folder.path()), QString());
    EXPECT_EQ(GetFileVersionText(folder.filePath("no such folder")), QString());
}

TEST(FileVersion, TheBuiltProgramCarriesTheProjectVersion) {
    const QFileInfo program(QStringLiteral(TARVOLAQB_PROGRAM));
    ASSERT_EQ(program.fileName(), ProgramFileName());
    EXPECT_EQ(GetFileVersionText(program.absolutePath()), QStringLiteral(TARVOLAQB_VERSION));
}

TEST(FileVersion, CaptionShowsTheVersionWhenThereIsOne) {
    QTemporaryDir folder;
    const QString caption = QStringLiteral("Tarvola - Reckon Accounting Link");
    const QString versioned = WriteProgramFile(folder.path(), ProgramBytes("2021.1.2.10"));
    // Version 2021.1.2.10 is shown as "2021.1.2 (Build 10)", after four spaces.
    EXPECT_EQ(ShowVersionInCaption(caption, versioned),
              QStringLiteral("Tarvola - Reckon Accounting Link    2021.1.2 (Build 10)"));
    EXPECT_EQ(ShowVersionInCaption(caption, folder.filePath("missing")), caption);
}

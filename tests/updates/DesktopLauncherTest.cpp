/*
 * Runs the desktop launcher against real files. Missing files and missing folders must map to the
 * shell's two not-found codes. A script writes each argument it receives on its own line. Its
 * output shows that the parameters are split like a command line, with quotes grouping words, and
 * are passed on without a shell expanding them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "UpdatesFixtures.h"
#include "updates/ui/DesktopLauncher.h"

using namespace tarvolaqb;

TEST(DesktopLauncher, MissingFilesAndFoldersGiveTheShellsCodes) {
    EnsureApplication();
    QTemporaryDir folder;
    DesktopLauncher shell;
    EXPECT_EQ(shell.Open(folder.filePath("setup.exe"), {}), ShellResult::kFileNotFound);
    EXPECT_EQ(shell.Open(folder.filePath("no folder/setup.exe"), QStringLiteral("/quiet")),
              ShellResult::kPathNotFound);
}

TEST(DesktopLauncher, StartsAProgramWithItsParametersWithoutAShell) {
    EnsureApplication();
    QTemporaryDir folder;
    const QString program = folder.filePath("record-arguments");
    const QString output = folder.filePath("arguments.txt");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(output).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    DesktopLauncher shell;
    ASSERT_EQ(shell.Open(program, QStringLiteral("\"read me.txt\" $(touch pwned) ;date")),
              ShellResult::kOpened);
    // The program runs apart from the test, so the test waits up to 100 polls of 50 ms (5 s) for
    // the output file. The extra 100 ms lets the script finish writing.
    for (int i = 0; i < 100 && !QFile::exists(output); ++i) QThread::msleep(50);
    QThread::msleep(100);
    QFile arguments(output);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
              QStringLiteral("read me.txt\n$(touch\npwned)\n;date\n"));
    EXPECT_FALSE(QFile::exists(folder.filePath("pwned")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
}

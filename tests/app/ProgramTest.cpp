#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// The program is run as a user's scheduler runs it: a copy in its own program
// folder, no display, no input.
namespace {

QString CopyProgramInto(const QTemporaryDir& dir) {
    const QString target = dir.filePath(QStringLiteral("tarvolaqb"));
    QFile::copy(QStringLiteral(TARVOLAQB_PROGRAM), target);
    return target;
}

}  // namespace

TEST(Program, BackgroundRunEndsByItselfWithoutDisplayOrInput) {
    QTemporaryDir dir;
    const QString program = CopyProgramInto(dir);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {QStringLiteral("background")});
    ASSERT_TRUE(process.waitForFinished(60000)) << "the background run did not end by itself";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    const QStringList logs = QDir(dir.filePath(QStringLiteral("Background_Logs")))
                                 .entryList({QStringLiteral("*.log")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{4}\\.log$")).match(logs.first()).hasMatch())
        << logs.first().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("xmllog.txt"))));
}

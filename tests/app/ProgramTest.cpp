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

QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

}  // namespace

TEST(Program, BackgroundRunEndsByItselfWithoutDisplayOrInput) {
    QTemporaryDir dir;
    const QString program = CopyProgramInto(dir);
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay());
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

// A mistyped mode in a scheduled task starts the window, which has no
// display there: it says so, names the modes that need none, and exits 1
// instead of aborting.
TEST(Program, TheWindowWithoutADisplayExitsWithAMessage) {
    QTemporaryDir dir;
    const QString program = CopyProgramInto(dir);
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {QStringLiteral("BACKGRUOND")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("needs a display"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("\"BACKGRUOND\" is not one of the modes")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("tarvolaqb BACKGROUND"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("tarvolaqb CHECK"))) << error.toStdString();
}

// The end of a session (SIGTERM) closes the window as its Close button does:
// the program ends by itself, with status 0.
TEST(Program, TheWindowClosesOnSigterm) {
    QTemporaryDir dir;
    const QString program = CopyProgramInto(dir);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    ASSERT_FALSE(process.waitForFinished(3000)) << process.readAllStandardError().toStdString();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000)) << "SIGTERM left the window open";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 0);
}

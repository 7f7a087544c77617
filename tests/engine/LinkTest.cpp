/*
 * Checks how the first command-line word picks a run mode, how an UNDO command line is read, and
 * what Link writes when its form closes. A Link built on a folder and a mode reports whether it
 * runs in the background, logs requests or logs in full. FormClose writes xmllog.txt for the
 * logging modes and a per-minute file under Background_Logs for background runs, named from the
 * clock passed to Link; ExitCode tells whether that log could be written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "engine/Link.h"

using namespace tarvolaqb;

namespace {

// Fixed clock for Link: 3 March 2021 at 07:05 names the background log 03032021_0705.log, day,
// month and year, then hour and minute.
QDateTime At(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// One parameter row: the arguments, the mode they must give, and the three flags a Link built on
// that mode must report; name becomes the test's suffix.
struct ModeCase {
    const char* name;
    QStringList arguments;
    RunMode mode;
    bool background;
    bool requestLog;
    bool fullDebug;
};

class RunModes : public ::testing::TestWithParam<ModeCase> {};

}  // namespace

// Only the first word counts, in any letter case: BACKGROUND LOG gives Background, LOG BACKGROUND
// gives Log, and an unknown word falls back to Interactive.
TEST_P(RunModes, FirstArgumentOnlyInAnyCase) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(RunModeFromArguments(c.arguments), c.mode);
    QTemporaryDir dir;
    Link link(dir.path(), c.mode);
    EXPECT_EQ(link.Background(), c.background);
    EXPECT_EQ(link.RequestLog(), c.requestLog);
    EXPECT_EQ(link.FullDebug(), c.fullDebug);
}

// FullDebug turns on both request logging and full debug, Log only request logging; UNDO, UNDO
// with check, and RECONCILE with or without dates all run in the background without a request log.
INSTANTIATE_TEST_SUITE_P(
    Link, RunModes,
    ::testing::Values(
        ModeCase{"none", {}, RunMode::Interactive, false, false, false},
        ModeCase{"lowerBackground", {"background"}, RunMode::Background, true, false, false},
        ModeCase{"backgroundThenLog", {"BACKGROUND", "LOG"}, RunMode::Background, true, false, false},
        ModeCase{"fullDebug", {"FULLDEBUG"}, RunMode::FullDebug, false, true, true},
        ModeCase{"mixedCaseFullDebug", {"FullDebug"}, RunMode::FullDebug, false, true, true},
        ModeCase{"log", {"LOG"}, RunMode::Log, false, true, false},
        ModeCase{"logThenBackground", {"LOG", "BACKGROUND"}, RunMode::Log, false, true, false},
        ModeCase{"unknownWord", {"SOMETHING"}, RunMode::Interactive, false, false, false},
        ModeCase{"undo", {"undo", "1001"}, RunMode::Undo, true, false, false},
        ModeCase{"undoCheck", {"UNDO", "1001", "check"}, RunMode::UndoCheck, true, false, false},
        ModeCase{"reconcile", {"Reconcile"}, RunMode::Reconcile, true, false, false},
        ModeCase{"reconcileRange",
                 {"RECONCILE", "2026-11-01", "2026-11-30"},
                 RunMode::Reconcile,
                 true,
                 false,
                 false}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

// Words after UNDO come in a fixed order: a batch number or batch file, then CHECK, then FORCE, in
// any case. A file name gives its number (TVL_1001.dat and gl_1001.DAT both give 1001) and is kept
// as typed; FORCE before CHECK, an extra word, no batch, or a first word other than UNDO makes the
// request invalid.
TEST(UndoArguments, BatchNumberOrFileThenCheckThenForce) {
    const struct {
        QStringList arguments;
        QString batchNumber;
        QString batchFile;
        bool check;
        bool force;
        bool valid;
    } cases[] = {{{"UNDO", "1001"}, "1001", "", false, false, true},
                 {{"undo", "1001", "Check"}, "1001", "", true, false, true},
                 {{"UNDO", "TVL_1001.dat"}, "1001", "TVL_1001.dat", false, false, true},
                 {{"UNDO", "gl_1001.DAT", "CHECK", "force"}, "1001", "gl_1001.DAT", true, true, true},
                 {{"UNDO", "1001", "FORCE"}, "1001", "", false, true, true},
                 {{"UNDO"}, "", "", false, false, false},
                 {{"UNDO", "1001", "FORCE", "CHECK"}, "", "", false, false, false},
                 {{"UNDO", "1001", "CHECK", "x"}, "", "", false, false, false},
                 {{"BACKGROUND", "1001"}, "", "", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const UndoRequest request = UndoRequestFromArguments(c.arguments);
        EXPECT_EQ(request.valid, c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(request.batchNumber, c.batchNumber);
        EXPECT_EQ(request.batchFile, c.batchFile);
        EXPECT_EQ(request.check, c.check);
        EXPECT_EQ(request.force, c.force);
    }
}

// Interactive writes nothing, Log and FullDebug write only xmllog.txt, and Background writes only
// its log named from the fixed clock.
TEST(LinkClose, WritesOnlyTheLogsItsModeAsksFor) {
    struct Case {
        RunMode mode;
        bool xmlLog;
        bool backgroundLog;
    };
    for (const Case& c : {Case{RunMode::Interactive, false, false}, Case{RunMode::Log, true, false},
                          Case{RunMode::FullDebug, true, false}, Case{RunMode::Background, false, true}}) {
        QTemporaryDir dir;
        Link link(dir.path(), c.mode, [] { return At(2021, 3, 3, 7, 5); });
        link.XmlLog().append(QStringLiteral("<?xml version=\"1.0\"?>\n<QBXML/>"));
        link.FormClose();
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("xmllog.txt"))), c.xmlLog) << int(c.mode);
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("Background_Logs/03032021_0705.log"))),
                  c.backgroundLog)
            << int(c.mode);
        // Only files directly in the folder are counted, so the background log inside
        // Background_Logs is not; the count is 1 exactly when xmllog.txt was written.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.xmlLog ? 1 : 0);
    }
}

TEST(LinkClose, XmlLogKeepsEachRequestsLineBreaks) {
    QTemporaryDir dir;
    Link link(dir.path(), RunMode::FullDebug);
    link.XmlLog() << QStringLiteral("<a>\n<b/>\n</a>") << QStringLiteral("<c/>");
    link.FormClose();
    // Each appended entry ends with CRLF and its own newlines become CRLF too, so the two entries
    // give four CRLF-ended lines.
    EXPECT_EQ(FileBytes(dir.filePath(QStringLiteral("xmllog.txt"))),
              QByteArray("<a>\r\n<b/>\r\n</a>\r\n<c/>\r\n"));
}

// Both runs fall in the same minute and so share one file name; the second run appends after the
// first run's line instead of replacing it.
TEST(LinkBackground, TwoRunsInOneMinuteShareTheLogWithoutLosingTheFirst) {
    QTemporaryDir dir;
    const auto clock = [] { return At(2021, 3, 3, 7, 5); };
    for (const char* line : {"first run", "second run"}) {
        Link link(dir.path(), RunMode::Background, clock);
        link.BackgroundLog()->append(QString::fromLatin1(line));
        link.FormClose();
        EXPECT_EQ(link.ExitCode(), 0);
    }
    EXPECT_EQ(FileBytes(dir.filePath(QStringLiteral("Background_Logs/03032021_0705.log"))),
              QByteArray("first run\r\nsecond run\r\n"));
}

TEST(LinkBackground, ALogThatCannotBeWrittenStillClosesWithAnExitCode) {
    QTemporaryDir dir;
    // A plain file named Background_Logs stands where the log folder must be made, so the log
    // cannot be written; FormClose still returns and ExitCode gives 2.
    QFile blocker(dir.filePath(QStringLiteral("Background_Logs")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    Link link(dir.path(), RunMode::Background);
    link.FormClose();
    EXPECT_EQ(link.ExitCode(), 2);
}

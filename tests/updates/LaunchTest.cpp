/*
 * Tests LaunchExtProgram, which splits a command text into a program and its parameters and hands
 * both to a ShellLauncher. It also turns the launcher's failure codes into error messages. A
 * recording launcher replaces the shell: it keeps every file and parameter pair it is asked to
 * open and returns a chosen result.
 */
#include <gtest/gtest.h>

#include "core/RecordingUserInterface.h"
#include "updates/Launcher.h"

using namespace tarvolaqb;

namespace {

class RecordingShell : public ShellLauncher {
public:
    int Open(const QString& file, const QString& parameters) override {
        opened.append({file, parameters});
        return result;
    }
    QList<LaunchCommand> opened;
    int result = ShellResult::kOpened;
};

}  // namespace

TEST(LaunchExtProgram, SplitsProgramFromItsParameters) {
    struct Case {
        const char* text;
        const char* file;
        const char* parameters;
    };
    // A parameter text with a blank and an extension is wrapped in quotes, with each inner quote
    // doubled, and text that is already quoted is left alone. A web address is kept whole even
    // with a blank in it, unless the split rule noted on its case applies.
    const Case cases[] = {
        {"C:\\Tools\\setup.exe /quiet", "C:\\Tools\\setup.exe", "/quiet"},
        {"notepad.exe C:\\My Files\\read me.txt", "notepad.exe", "\"C:\\My Files\\read me.txt\""},
        {"notepad.exe \"C:\\My Files\\read me.txt\"", "notepad.exe", "\"C:\\My Files\\read me.txt\""},
        {"notepad.exe C:\\My Files\\say \"hi\".txt", "notepad.exe", "\"C:\\My Files\\say \"\"hi\"\".txt\""},
        {"notepad.exe C:\\notes.txt", "notepad.exe", "C:\\notes.txt"},  // no blank: not quoted
        {"setup.exe /a /b", "setup.exe", "/a /b"},                      // no extension: not quoted
        {"https://www.harrowfield.co.nz/Update/Tarvola/setup.exe",
         "https://www.harrowfield.co.nz/Update/Tarvola/setup.exe", ""},
        {"https://www.harrowfield.co.nz/a b.htm", "https://www.harrowfield.co.nz/a b.htm", ""},
        {"http://abc.def ghi", "http://abc.def",
         "ghi"},  // three characters after the first dot, then a blank
        {"README", "README", ""},
        {"a.exe", "a.exe", ""},
    };
    for (const Case& c : cases) {
        RecordingShell shell;
        RecordingUserInterface ui;
        LaunchExtProgram(QString::fromLatin1(c.text), shell, ui);
        ASSERT_EQ(shell.opened.size(), 1) << c.text;
        EXPECT_EQ(shell.opened[0].file, QString::fromLatin1(c.file)) << c.text;
        EXPECT_EQ(shell.opened[0].parameters, QString::fromLatin1(c.parameters)) << c.text;
        EXPECT_TRUE(ui.messages.isEmpty()) << c.text;
    }
}

TEST(LaunchExtProgram, BlankTextOpensNothing) {
    RecordingShell shell;
    RecordingUserInterface ui;
    // Empty text and all-blank text are both treated as nothing to open, and neither shows a
    // message.
    for (const char* text : {"", "   "}) LaunchExtProgram(QString::fromLatin1(text), shell, ui);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(LaunchExtProgram, ShellFailuresBecomeErrorBoxes) {
    struct Case {
        int result;
        const char* message;  // empty: silent
    };
    // Each of the four failure codes listed gives one error box. Success and a code with no listed
    // meaning, 8 here, stay silent.
    const Case cases[] = {
        {ShellResult::kFileNotFound, "File not found, make sure the file path is correct."},
        {ShellResult::kPathNotFound, "The system cannot find the path specified"},
        {ShellResult::kAccessDenied, "The operating system denied access to the specified file"},
        {ShellResult::kNoAssociation,
         "There is no application associated with the given filename extension."},
        {ShellResult::kOpened, ""},
        {8, ""},
    };
    for (const Case& c : cases) {
        RecordingShell shell;
        shell.result = c.result;
        RecordingUserInterface ui;
        LaunchExtProgram(QStringLiteral("C:\\Tools\\setup.exe /quiet"), shell, ui);
        // An empty expected message means no box at all.
        if (*c.message == '\0') {
            EXPECT_TRUE(ui.messages.isEmpty()) << c.result;
        } else {
            ASSERT_EQ(ui.messages.size(), 1) << c.result;
            EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
            EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(c.message));
        }
    }
}

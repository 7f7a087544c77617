#pragma once

#include <QString>

namespace tarvolaqb {
class UserInterface;

// The shell's "open": hands a program, document or web address with its
// parameters to the system. Returns a shell result: above 32 on success,
// otherwise one of the ShellResult codes (or another failure code).
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    virtual int Open(const QString& file, const QString& parameters) = 0;
};

namespace ShellResult {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNoAssociation = 31;
inline constexpr int kOpened = 42;
}  // namespace ShellResult

struct LaunchCommand {
    QString file;
    QString parameters;
};

// Splits "C:\Prog\setup.exe /quiet" into the program and its parameters: when
// the character four places after the first "." is a blank, the file ends
// right before it and the rest are the parameters. Parameters naming a file
// with an extension and holding a blank are quoted. Anything else (a web
// address, say) is the file, whole.
LaunchCommand SplitLaunchText(const QString& sFileName);

// Opens the program, file or address through the shell; failures the shell
// names become error boxes. Blank text does nothing.
void LaunchExtProgram(const QString& sFileName, ShellLauncher& shell, UserInterface& ui);

}  // namespace tarvolaqb

#pragma once

#include <QStringList>

namespace tarvolaqb {

// The command-line mode: only the first argument is read, in any letter case.
enum class RunMode { Interactive, FullDebug, Log, Background };

// arguments: the command line without the program name.
RunMode RunModeFromArguments(const QStringList& arguments);

}  // namespace tarvolaqb

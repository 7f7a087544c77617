#pragma once

#include <QStringList>

namespace tarvolaqb {

// The command-line mode: only the first argument is read, in any letter case.
// Check is the dry run: like Background, but it only stages and checks.
// Undo takes one batch back out of the company file (UNDO <batch number>);
// UndoCheck only says what it would do (UNDO <batch number> CHECK).
// Reconcile compares what the link posted with what the company file holds now.
// Doctor is the administrator's set-up check (DOCTOR [MAIL]).
enum class RunMode { Interactive, FullDebug, Log, Background, Check, Undo, UndoCheck, Reconcile, Doctor };

// arguments: the command line without the program name.
RunMode RunModeFromArguments(const QStringList& arguments);

}  // namespace tarvolaqb

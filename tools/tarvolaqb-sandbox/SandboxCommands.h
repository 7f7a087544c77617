#pragma once

#include <QStringList>
#include <QTextStream>

namespace tarvolaqb::sandbox {

// The commands of tarvolaqb-sandbox. Each returns the exit status; failures
// throw LinkError, which main prints on standard error.
int CreateCommand(const QStringList& args, QTextStream& out);
int ImportCommand(const QStringList& args, QTextStream& out);
int ListCommand(const QStringList& args, QTextStream& out);
int ShowCommand(const QStringList& args, QTextStream& out);
int TrialBalanceCommand(const QStringList& args, QTextStream& out);
int ProcessCommand(const QStringList& args, QTextStream& out);
int ClosingDateCommand(const QStringList& args, QTextStream& out);
int TouchCommand(const QStringList& args, QTextStream& out);

}  // namespace tarvolaqb::sandbox

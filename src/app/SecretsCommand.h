#pragma once

#include <QStringList>

namespace tarvolaqb {

// `tarvolaqb SECRETS`: moves the staging database password and the alert
// mail password out of aclink.ini into the platform's credential store. No
// window. The values come from aclink.ini or, when standard input is a
// terminal (a prompt for each, nothing echoed; Enter keeps the file's value)
// or a pipe or file (lines "DatabasePassword=..." and "AlertPassword=..."),
// from standard input. Exit status 0 when done, 1 with the reason otherwise.
bool IsSecretsCommand(const QStringList& arguments);
int RunSecretsCommand(int argc, char** argv);

}  // namespace tarvolaqb

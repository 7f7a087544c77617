#pragma once

#include <QString>
#include <functional>

namespace tarvolaqb {
class Link;
class TfrmAccLink;

// Runs work as a run runs: the program folder taken (another link at work
// there is named in a box and nothing starts), the staging database open,
// the window locked and under the wait cursor for as long as it works; then
// the database closed and the folder let go, however it ends, an error shown
// in the window's error box. False when it could not start (a run, an undo or
// a reconciliation works already, here or in another link).
bool RunWithWindowLocked(TfrmAccLink& window, Link& link, const QString& operation,
                         const std::function<void()>& work);

// The same without locking the window: a short step that reads the staging
// database (the undo dialog's list and preview, the developer tools), or
// writes the files a run reads (a settings or mapping save: no database).
enum class WithDatabase { Open, No };
bool WithProgramFolder(TfrmAccLink& window, Link& link, const QString& operation,
                       const std::function<void()>& work, WithDatabase database = WithDatabase::Open);

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <optional>

namespace tarvolaqb {

// The link the update page offers to a program running runningVersion, or
// nothing. The page is plain text; its lines are read from the first, and
// the first line that gives a link wins:
//   CURRENT_VERSION=<latest>,<link>   (name in any letter case) offers <link>
//       when <latest> is later than the running version; the value is the one
//       of the first such line of the page;
//   any other line holding the running version's text offers its second
//       comma-separated item.
// An empty running version matches no line.
std::optional<QString> FindUpdateLink(const QString& page, const QString& runningVersion);

}  // namespace tarvolaqb

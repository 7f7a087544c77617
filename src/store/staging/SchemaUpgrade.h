#pragma once

#include <QStringList>

namespace tarvolaqb {

class StagingDatabase;

// Brings an older staging database up to the shape the link expects, each
// statement committed as it runs: the history columns, the message set
// table of error recovery, the three carried
// tables rebuilt when they lack the currency columns, the currency columns of
// six tables, the posting indexes, and the domain checks (the last on every
// connection). On a file that is up to date only the domain statements run.
// The indexes are best effort: the value holds a line for each index the
// engine refused; any other refused statement raises the engine's error.
QStringList UpgradeSchema(StagingDatabase& db);

}  // namespace tarvolaqb

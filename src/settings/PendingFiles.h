#pragma once

#include <QString>

namespace tarvolaqb {

// How many entries of the folder match "*.dat" (letter case ignored, as on
// the ERP's file system; folders and hidden files count too). 0 when the
// folder does not exist.
int CountPendingFiles(const QString& sFolder);

// The Process page's label for a number of pending files.
QString PendingCountText(int count);

// The label before the first count.
QString PendingCountTextBeforeFirstCount();

}  // namespace tarvolaqb

#pragma once

#include <QString>

namespace tarvolaqb {

// A batch file that cannot be read, in the words of the log line and of the
// question whether to delete it; the loader and the run ask alike.
QString UnreadableBatchLine(const QString& error, const QString& batchNumber);
QString UnreadableBatchQuestion(const QString& error, const QString& batchNumber);

}  // namespace tarvolaqb

#pragma once

#include <QString>

#include "core/LinkError.h"

namespace tarvolaqb {

// A table of a batch file that the loader could not read, even at a second
// try. The loader only throws it; what to ask and whether to delete the file
// is the run's to decide (a check or the mapping check never deletes).
class UnreadableBatchTable : public LinkError {
public:
    using LinkError::LinkError;
};

// A batch file that cannot be read, in the words of the log line and of the
// question whether to delete it; the loader and the run ask alike.
QString UnreadableBatchLine(const QString& error, const QString& batchNumber);
QString UnreadableBatchQuestion(const QString& error, const QString& batchNumber);

}  // namespace tarvolaqb

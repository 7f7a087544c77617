#pragma once

#include <QString>

namespace tarvolaqb {

// A file in the program folder, whether or not the folder ends with a separator.
inline QString ProgramFile(const QString& programFolder, const QString& fileName) {
    if (programFolder.isEmpty() || programFolder.endsWith(QLatin1Char('/')) ||
        programFolder.endsWith(QLatin1Char('\\')))
        return programFolder + fileName;
    return programFolder + QLatin1Char('/') + fileName;
}

}  // namespace tarvolaqb

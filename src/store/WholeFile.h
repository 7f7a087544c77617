#pragma once

#include <QByteArray>
#include <QString>

namespace tarvolaqb {

// Reads a whole file; throws LinkError with the file system's message.
QByteArray ReadWholeFile(const QString& path);

// Replaces a file atomically: a crash leaves the old file or the new one,
// never half of either. Throws LinkError with the file system's message.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace tarvolaqb

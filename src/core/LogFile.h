#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

enum class LogWriteMode { Replace, Append };

// Writes log lines as the system's logs are kept: Windows-1252 single-byte
// text, every line ended by CR LF, no byte-order mark. A line that holds line
// breaks of its own (an XML request) keeps them, normalised to CR LF.
// Replace swaps the whole file in atomically. Throws LinkError naming the file
// when it cannot be written.
void WriteLogFile(const QString& path, const QStringList& lines, LogWriteMode mode = LogWriteMode::Replace);

// The bytes WriteLogFile puts on disk for these lines.
QByteArray EncodeLogLines(const QStringList& lines);

}  // namespace tarvolaqb

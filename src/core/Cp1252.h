#pragma once

#include <QByteArray>
#include <QString>

namespace tarvolaqb {

// Text from the ERP and every log file is single-byte Windows-1252 on every
// platform; these convert at the edges. Characters that code page cannot hold
// become '?'. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined there, map to
// the control characters of the same value so that a round trip keeps them.
QString FromCp1252(const QByteArray& bytes);
QString FromCp1252(const char* data, qsizetype size);
QByteArray ToCp1252(const QString& text);

}  // namespace tarvolaqb

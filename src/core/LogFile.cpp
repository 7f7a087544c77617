/*
 * Encodes log lines as Windows-1252 with CR LF endings, then appends them to the file or replaces
 * it.
 */
#include "core/LogFile.h"

#include <QFile>
#include <QSaveFile>

#include "core/Cp1252.h"
#include "core/LinkError.h"

namespace tarvolaqb {

QByteArray EncodeLogLines(const QStringList& lines) {
    QByteArray bytes;
    for (QString line : lines) {
        // Line breaks are first reduced to LF so that the next replace cannot double them.
        // "a\r\nb" becomes "a\nb", then "a\r\nb", never "a\r\r\nb".
        line.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        line.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        bytes += ToCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

void WriteLogFile(const QString& path, const QStringList& lines, LogWriteMode mode) {
    const QByteArray bytes = EncodeLogLines(lines);
    bool written = false;
    QString reason;
    if (mode == LogWriteMode::Append) {
        QFile file(path);
        // A short write counts as a failure, just as a failed open does.
        written = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
        reason = file.errorString();
    } else {
        QSaveFile file(path);
        // Until commit succeeds, the old file stays in place.
        written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        reason = file.errorString();
    }
    if (!written) throw LinkError(QStringLiteral("Cannot write the log file %1: %2").arg(path, reason));
}

}  // namespace tarvolaqb

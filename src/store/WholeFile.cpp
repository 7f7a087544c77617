/*
 * Reads and writes whole files through Qt, reporting any failure as a LinkError with the path and
 * the system's message.
 */
#include "store/WholeFile.h"

#include <QFile>
#include <QSaveFile>

#include "core/LinkError.h"

namespace tarvolaqb {

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw LinkError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    }
    return file.readAll();
}

void WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A short write also fails, and QSaveFile changes the target only on commit().
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw LinkError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    }
}

}  // namespace tarvolaqb

#include "updates/FileVersion.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "updates/VersionResource.h"

namespace tarvolaqb {
namespace {

std::optional<FileVersion> ParseRecord(QByteArrayView text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch()) return std::nullopt;
    FileVersion version{};
    for (int i = 0; i < 4; ++i) version[i] = match.captured(i + 1).toInt();
    return version;
}

// The version record the build embeds in the program, found in the file's
// bytes; unused on Windows, where the program carries a version resource.
[[maybe_unused]] std::optional<FileVersion> ReadVersionRecord(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return std::nullopt;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped) return std::nullopt;
    const QByteArrayView bytes(mapped, file.size());

    // The reader's own copy of the marker is in the program too, followed by
    // no version; every occurrence is tried until one carries a record.
    const QByteArrayView marker(TARVOLAQB_VERSION_RECORD_MARKER);
    constexpr qsizetype kLongestVersion = 4 * 9 + 3;
    for (qsizetype at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1)) {
        const QByteArrayView rest =
            bytes.sliced(at + marker.size())
                .first(std::min(kLongestVersion + 1, bytes.size() - at - marker.size()));
        const qsizetype end = rest.indexOf(TARVOLAQB_VERSION_RECORD_END);
        if (end < 0) continue;
        if (auto version = ParseRecord(rest.first(end))) return version;
    }
    return std::nullopt;
}

}  // namespace

QString ProgramFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("tarvolaqb.exe");
#else
    return QStringLiteral("tarvolaqb");
#endif
}

std::optional<FileVersion> ReadFileVersion(const QString& filePath) {
#ifdef Q_OS_WIN
    // A Windows program carries its version as a version resource.
    return ReadVersionResource(QDir::toNativeSeparators(filePath).toStdWString());
#else
    return ReadVersionRecord(filePath);
#endif
}

QString GetFileVersionText(const QString& programFolder) {
    const auto version = ReadFileVersion(QDir(programFolder).filePath(ProgramFileName()));
    if (!version) return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg((*version)[0])
        .arg((*version)[1])
        .arg((*version)[2])
        .arg((*version)[3]);
}

QString ShowVersionInCaption(const QString& caption, const QString& runningProgramFile) {
    const auto version = ReadFileVersion(runningProgramFile);
    if (!version) return caption;
    return caption + QStringLiteral("    %1.%2.%3 (Build %4)")
                         .arg((*version)[0])
                         .arg((*version)[1])
                         .arg((*version)[2])
                         .arg((*version)[3]);
}

}  // namespace tarvolaqb

/*
 * Writes log files through WriteLogFile and reads them back byte for byte to check the
 * Windows-1252 encoding, CRLF line ends, the replace and append modes, and the LinkError raised
 * for a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/LinkError.h"
#include "core/LogFile.h"

using namespace tarvolaqb;

namespace {
// An unreadable file reads as an empty array, so a check fails by comparison instead of stopping
// the test.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

TEST(LogFile, WritesCp1252WithCrLfAndKeepsInnerLineBreaks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("xmllog.txt"));
    // Each entry ends with CRLF, and the '\n' inside the second entry becomes CRLF too.
    WriteLogFile(path, {QString::fromUtf8("Café €5"), QStringLiteral("<a>\n<b/>\n</a>")});
    // The literal is split so "\x80" is not extended by the hex digit '5'.
    EXPECT_EQ(ReadAll(path), QByteArray("Caf\xe9 \x80"
                                        "5\r\n<a>\r\n<b/>\r\n</a>\r\n"));
}

TEST(LogFile, ReplaceAndAppend) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.log"));
    WriteLogFile(path, {QStringLiteral("first")});
    // With no mode given, the file is replaced, not added to.
    WriteLogFile(path, {QStringLiteral("second")});
    EXPECT_EQ(ReadAll(path), QByteArray("second\r\n"));
    WriteLogFile(path, {QStringLiteral("third")}, LogWriteMode::Append);
    EXPECT_EQ(ReadAll(path), QByteArray("second\r\nthird\r\n"));
}

TEST(LogFile, AnUnwritablePathIsAnErrorNamingTheFile) {
    QTemporaryDir dir;
    // The folders do not exist, so opening the file fails.
    const QString path = dir.filePath(QStringLiteral("missing/folder/log.txt"));
    try {
        WriteLogFile(path, {QStringLiteral("x")});
        FAIL() << "expected an error";
    } catch (const LinkError& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
    }
}

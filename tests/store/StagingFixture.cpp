/*
 * Points at the database files the build makes and gives each test a private, writable copy of one
 * in a temporary folder.
 */
#include "StagingFixture.h"

#include <QFile>
#include <stdexcept>

namespace tarvolaqb::fixtures {

QString DeliveredDatabase() {
    return QStringLiteral(TARVOLAQB_BINARY_DIR "/data/ACLINK.FDB");
}

QString FixtureDatabase(const QString& name) {
    return QStringLiteral(TARVOLAQB_BINARY_DIR "/tests/store/") + name;
}

// dir_ is declared before path_, so the temporary folder exists by the time path_ is built from
// it.
DatabaseCopy::DatabaseCopy(const QString& source) : path_(dir_.filePath(QStringLiteral("ACLINK.FDB"))) {
    if (!QFile::copy(source, path_)) throw std::runtime_error("cannot copy " + source.toStdString());
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace tarvolaqb::fixtures

#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tarvolaqb::fixtures {

// The database file the build makes from data/ACLINK.sql.
QString DeliveredDatabase();
// A database file the build makes from an older-shape fixture script.
QString FixtureDatabase(const QString& name);

// A private copy of a database file in a temporary folder, so that each test
// starts from the same file and may change it freely.
class DatabaseCopy {
public:
    explicit DatabaseCopy(const QString& source = DeliveredDatabase());
    const QString& Path() const { return path_; }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace tarvolaqb::fixtures

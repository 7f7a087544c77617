#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tarvolaqb::fixtures {

// The database file the build makes from data/ACLINK.sql, as delivered.
QString DeliveredDatabase();
// Database files the build makes for the tests (writes not flushed):
// "aclink.fdb" (the delivered shape) and "older-shape.fdb".
QString FixtureDatabase(const QString& name);

// A private copy of a database file in a temporary folder, so that each test
// starts from the same file and may change it freely.
class DatabaseCopy {
public:
    explicit DatabaseCopy(const QString& source = FixtureDatabase("aclink.fdb"));
    const QString& Path() const { return path_; }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace tarvolaqb::fixtures

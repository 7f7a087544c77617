#pragma once

#include <QByteArray>
#include <QDate>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "updates/UpdateSchedule.h"

// The day every test runs on, and the short date format it writes (M/d/yy).
inline const QDate kToday(2021, 3, 3);
QLocale TestLocale();

// A registry key for one test: an ini file in a temporary folder.
struct TestRegistry {
    QTemporaryDir dir;
    std::shared_ptr<QSettings> store =
        std::make_shared<QSettings>(dir.filePath("key.ini"), QSettings::IniFormat);
    tarvolaqb::UpdateSchedule schedule{store, TestLocale(), [] { return kToday; }};
    QString Value(const char* name) const { return store->value(QString::fromLatin1(name)).toString(); }
};

// Bytes of a program file carrying the version record of `version`, wrapped
// in other bytes the way a linked program holds it.
QByteArray ProgramBytes(const QByteArray& version);

// Writes `bytes` as the program file into `folder`; returns its path.
QString WriteProgramFile(const QString& folder, const QByteArray& bytes);

// The application object the event loop and the widgets need.
void EnsureApplication();

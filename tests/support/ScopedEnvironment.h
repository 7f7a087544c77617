#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Sets an environment variable for as long as it lives (nothing when the
// value is empty), then gives back the value it had before, or unsets it if
// it had none.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), earlier_(qgetenv(name)) {
        if (!value.isEmpty()) qputenv(name_, value.toUtf8());
    }
    ~ScopedEnvironment() {
        if (wasSet_)
            qputenv(name_, earlier_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray earlier_;
};

#pragma once

#include <QString>
#include <QtGlobal>

// Sets an environment variable for as long as it lives (nothing when the
// value is empty) and unsets it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value) : name_(name) {
        if (!value.isEmpty()) qputenv(name_, value.toUtf8());
    }
    ~ScopedEnvironment() { qunsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
};

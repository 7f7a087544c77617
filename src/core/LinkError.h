#pragma once

#include <QString>
#include <stdexcept>

namespace tarvolaqb {

// An error carrying the system's own message text. The run driver and the
// event loop decide how it is shown; nothing below them swallows it.
class LinkError : public std::runtime_error {
public:
    explicit LinkError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A stop without a message: the problem has already been reported through the
// user interface port, so whoever catches it shows nothing more.
class RunStopped : public std::exception {
public:
    const char* what() const noexcept override { return "run stopped"; }
};

// The message of whatever escaped a step, for a log line or an error box.
QString ErrorText(const std::exception& error);

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tarvolaqb {

// How long the update page may take before the check gives up.
inline constexpr int kUpdatePageTimeoutMs = 15000;

// One GET of the update page as plain text, blocking the caller (user input is
// held back meanwhile) until it completes, fails or times out. Any failure
// (no connection, a status other than 2xx, the time-out) gives nothing.
std::optional<QString> FetchUpdatePage(const QUrl& address, int timeoutMs = kUpdatePageTimeoutMs);

}  // namespace tarvolaqb

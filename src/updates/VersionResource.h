#pragma once

// The fixed version of a Windows program file's version resource. Qt-free, so
// that the MinGW cross compiler checks it on every test run.
#include <array>
#include <optional>
#include <string>

namespace tarvolaqb {

// Major, minor, release and build from the file's VS_FIXEDFILEINFO; nothing
// when the file is missing or has no version resource. Always nothing when
// not built for Windows.
std::optional<std::array<int, 4>> ReadVersionResource(const std::wstring& filePath);

}  // namespace tarvolaqb

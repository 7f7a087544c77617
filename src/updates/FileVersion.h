#pragma once

#include <QString>
#include <array>
#include <optional>

// The text that starts the version record the build embeds in the program
// outside Windows (VersionRecord.cpp.in); the version and an end byte follow
// it. On Windows the program carries a version resource instead.
#define TARVOLAQB_VERSION_RECORD_MARKER \
    "\x7f"                              \
    "TarvolaQB file version"            \
    "\x01"
#define TARVOLAQB_VERSION_RECORD_END "\x02"

namespace tarvolaqb {

using FileVersion = std::array<int, 4>;  // major, minor, release, build

// The program file whose version is the running version: "tarvolaqb.exe" on
// Windows, "tarvolaqb" elsewhere.
QString ProgramFileName();

// The version embedded in a file (the version resource on Windows, the
// version record elsewhere), or nothing when the file is missing, unreadable
// or carries none.
std::optional<FileVersion> ReadFileVersion(const QString& filePath);

// The running version: the version of the program file in the program folder
// as "%d.%d.%d.%d"; empty when that file has no version.
QString GetFileVersionText(const QString& programFolder);

// The main window's caption followed by "    %d.%d.%d (Build %d)" when the
// running program file has a version; the caption unchanged otherwise.
QString ShowVersionInCaption(const QString& caption, const QString& runningProgramFile);

}  // namespace tarvolaqb

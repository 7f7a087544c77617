#pragma once

#include <QString>
#include <optional>

#include "settings/SettingsValues.h"

namespace tarvolaqb {

class TextTable;

// The settings, mapping and lookup files are memory-table files. Saving
// replaces the file atomically; a file that cannot be read or written raises a
// LinkError naming it.

// Writes the table's columns (String, their widths) and rows.
void SaveTextTable(const TextTable& table, const QString& sPath);
// Replaces the table's rows with the file's; file columns match by name.
void LoadTextTable(TextTable& table, const QString& sPath);

// The settings record: no value stands for a file without a record.
void SaveSettingsFile(const std::optional<SettingsValues>& record, const QString& sPath);
std::optional<SettingsValues> LoadSettingsFile(const QString& sPath);

}  // namespace tarvolaqb

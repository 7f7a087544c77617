#pragma once

#include <QJsonObject>
#include <QString>

namespace tarvolaqb {

// Writes a program folder's settings record ("alsetup.cfg") and its three
// code mappings ("accmap.cfg", "taxmap.cfg", "termsmap.cfg") from a
// description (docs/demo.md). Folders given relative are taken from the
// program folder. Throws LinkError naming what is wrong.
void WriteProgramSetup(const QJsonObject& description, const QString& programFolder);

// Lays out a program folder as the demo has it: Pending/History and
// Processed, a writable copy of the database file, the transformation
// definitions of sourceDir/data/transformations and the settings of
// sourceDir/data/demo/setup.json. The folder ends in '/'.
void LayOutDemoProgramFolder(const QString& folder, const QString& sourceDir, const QString& databaseFile);

}  // namespace tarvolaqb

#pragma once

#include <QJsonObject>
#include <QString>

namespace tarvolaqb {

// Writes a program folder's settings record ("alsetup.cfg") and its three
// code mappings ("accmap.cfg", "taxmap.cfg", "termsmap.cfg") from a
// description (docs/demo.md). Folders given relative are taken from the
// program folder. Throws LinkError naming what is wrong.
void WriteProgramSetup(const QJsonObject& description, const QString& programFolder);

}  // namespace tarvolaqb

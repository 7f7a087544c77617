#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

// The nineteen modules in their fixed order; lookups ignore letter case.
const QStringList& ModuleTableNames();
// Index of the module, -1 when the name is not a module.
int ModuleIndex(const QString& table);
// The column naming one posting of the module; empty outside the catalogue.
QString ModuleKeyField(const QString& table);
// The progress grid's caption of the module; empty outside the catalogue.
QString ModuleCaption(const QString& table);

}  // namespace tarvolaqb

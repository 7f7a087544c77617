#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace tarvolaqb {

// Builds a batch file from its description (see docs/batch-files.md): the
// bytes of a memory-table file whose columns hold cached table streams.
// Throws LinkError naming what in the description is wrong.
QByteArray MakeBatchFile(const QJsonObject& description);

// Writes "costcentre.lup", "taxcodes.lup" and "creditterms.lup" into a
// folder, each only when the description has its list.
void MakeLookupFiles(const QJsonObject& description, const QString& folder);

// One column of a table description: of the given type, or a text of 50
// characters when no type is given.
QJsonObject DescribedColumn(const char* name, const char* type = nullptr);

// Reads a JSON object from a file; throws LinkError when it cannot.
QJsonObject ReadDescription(const QString& path);

}  // namespace tarvolaqb

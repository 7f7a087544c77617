#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/ModuleCatalogue.h"
#include "store/MemTable.h"

namespace tarvolaqb {

// The name of the loader query, which opens the text of a cached table
// stream whose column check fails ("qryFBLoader_: unable to load from stream").
inline const QString kBatchLoaderName = QStringLiteral("qryFBLoader_");

// The twenty columns a batch file is read through, in the order the loader
// visits them: the nineteen module tables, suppliers first, then CREDITTERMS.
const QStringList& BatchTableNames();

// An empty memory table with those columns (Blob or Memo).
MemTable MakeBatchTableSet();

// The column type a module's nested table has in the ERP's batch and result files.
MemFieldType ModuleColumnType(const ModuleInfo& module);

struct BatchTable {
    QString name;
    QByteArray stream;  // the column's cached table stream; empty when the batch has none
};

// The twenty tables of a loaded batch table set: the values of its first
// record, in column order.
std::vector<BatchTable> BatchTables(const MemTable& batchSet);

// Loads a batch file into the batch table set and gives its twenty tables.
// Throws LinkError when the file cannot be read.
std::vector<BatchTable> ReadBatchFile(const QString& path);

}  // namespace tarvolaqb

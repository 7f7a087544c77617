#pragma once

#include <QStringList>

namespace tarvolaqb {

class StagingDatabase;

// What the schema upgrade would still add to this database ("LINKPOSTING",
// "FINANCIALHISTORY.KEYVALUE", ...); empty when the schema is current. Asks
// only; the next run's connect makes the changes.
QStringList SchemaPartsMissing(StagingDatabase& db);

// Whether the engine writes each page to disk before it goes on (forced
// writes): without it a power cut can damage the database.
bool ForcedWritesOn(StagingDatabase& db);

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

class StagingDatabase;

// The per-posting queries, the status write-back and the history look-up
// select by a posting's identity; without an index on it each of them scans
// the whole table. Every module table gets one on its posting fields,
// FINANCIALHISTORY one on (TARVOLAID, TABLENAME, KEYVALUE) and the link's
// memory LINKPOSTING one on its message set, its batch and its date.

struct PostingIndex {
    QString name;
    QString table;
    QStringList columns;
};

// The indexes the staging database should have, in catalogue order, then the
// history's and the link's memory's.
QList<PostingIndex> PostingIndexes();

// Creates each of them whose table exists with those columns and has no index
// starting with them (a rebuilt table has lost its index). An index the engine
// refuses is left out: the value names each refusal with the engine's reason.
QStringList CreateMissingPostingIndexes(StagingDatabase& db);

}  // namespace tarvolaqb

#pragma once

#include <QList>
#include <QString>

namespace tarvolaqb {

class StagingDatabase;

// A transaction of the posting history: its id, module and key, nothing more.
struct HistoryPosting {
    QString txnId;
    QString tableName;
    QString keyValue;
};

// The posting history's transactions the link's memory does not know (posted
// before it remembered amounts): no batch, kind or date. Read only.
QList<HistoryPosting> PostingsBeforeMemory(StagingDatabase& db);

}  // namespace tarvolaqb

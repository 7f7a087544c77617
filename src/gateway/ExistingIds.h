#pragma once

#include <QString>
#include <QStringList>

#include "gateway/ListQuery.h"

namespace tarvolaqb {

// Appends the TxnID of every transaction of one kind dated on or after the
// given date (YYYY-MM-DD) to the list.
void AppendExistingTxnIds(ListQuery& lists, const QString& object, const QString& fromDate, QStringList& ids);

// Whether an id is among the existing ids, in any letter case.
bool ContainsId(const QStringList& ids, const QString& id);

}  // namespace tarvolaqb

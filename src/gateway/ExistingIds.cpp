#include "gateway/ExistingIds.h"

namespace tarvolaqb {

void AppendExistingTxnIds(ListQuery& lists, const QString& object, const QString& fromDate,
                          QStringList& ids) {
    lists.RunQuery(object, QStringLiteral("TxnDateRangeFilter;FromTxnDate=") + fromDate +
                               QStringLiteral("\rIncludeRetElement_1=TxnID"));
    ids.append(lists.DataSet().ColumnTexts(QStringLiteral("TxnID")));
}

bool ContainsId(const QStringList& ids, const QString& id) {
    return ids.contains(id, Qt::CaseInsensitive);
}

}  // namespace tarvolaqb

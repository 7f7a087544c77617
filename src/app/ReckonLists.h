#pragma once

#include "settings/ui/LookupData.h"

namespace tarvolaqb {
class ListQuery;
class QBDataSet;

// The rows of the result dataset as a pick list shows them. A closed dataset
// raises its error.
LookupData LookupDataOf(const QBDataSet& dataSet);

// Runs a list query and answers its rows.
LookupData RunListQuery(ListQuery& lists, const QString& sObject, const QString& sFilterLines);

}  // namespace tarvolaqb

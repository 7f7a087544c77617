#pragma once

#include <QString>

namespace tarvolaqb {

// Item n (1-based, blanks trimmed) of a comma-separated list; empty when the
// list has fewer items. A trailing comma adds no item.
QString GetListItem(const QString& sList, int iItem);

}  // namespace tarvolaqb

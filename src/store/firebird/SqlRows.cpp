/*
 * Holds fetched rows and looks values up by column name without regard to letter case.
 */
#include "store/firebird/SqlRows.h"

#include "core/LinkError.h"

namespace tarvolaqb {

// Linear scan; with duplicate names the first match wins.
int SqlRows::ColumnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant SqlRows::Value(qsizetype row, const QString& column) const {
    const int index = ColumnIndex(column);
    if (index < 0) throw LinkError(QStringLiteral("Field '%1' not found").arg(column));
    return rows_[row][index];
}

}  // namespace tarvolaqb

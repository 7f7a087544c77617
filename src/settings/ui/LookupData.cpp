/*
 * Looks up pick-list fields by name and reads a cell as text.
 */
#include "settings/ui/LookupData.h"

namespace tarvolaqb {

int LookupData::FieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString LookupData::Text(int row, const QString& field) const {
    const int column = FieldIndex(field);
    // A bad row, an unknown field or a short row gives empty text.
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size()) return {};
    return rows.at(row).at(column).toString();
}

}  // namespace tarvolaqb

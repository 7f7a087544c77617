#include "core/ListItem.h"

#include <QStringList>

namespace tarvolaqb {

QString GetListItem(const QString& sList, int iItem) {
    QString lines = sList;
    lines.replace(QLatin1Char(','), QLatin1Char('\n'));
    const QStringList items = lines.split(QLatin1Char('\n'));
    // A trailing comma leaves an empty last piece, which is no item.
    const qsizetype count = lines.endsWith(QLatin1Char('\n')) ? items.size() - 1 : items.size();
    if (iItem < 1 || iItem > count) return {};
    return items.at(iItem - 1).trimmed();
}

}  // namespace tarvolaqb

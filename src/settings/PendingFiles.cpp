/*
 * Counts the entries in the Pending folder that match *.dat and words the Process page's label for
 * that count.
 */
#include "settings/PendingFiles.h"

#include <QDir>

namespace tarvolaqb {

int CountPendingFiles(const QString& sFolder) {
    if (sFolder.trimmed().isEmpty()) return 0;
    QDir folder(sFolder);
    if (!folder.exists()) return 0;
    folder.setNameFilters({QStringLiteral("*.dat")});
    // Without QDir::CaseSensitive the name filter ignores letter case.
    folder.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // count() applies both the name filter and the entry filter, so matching subfolders and hidden
    // or system entries are counted as well.
    return static_cast<int>(folder.count());
}

QString PendingCountText(int count) {
    // Only exactly one file takes the singular wording; 0 reads "There are [0] files".
    if (count == 1) return QStringLiteral("There is [1] file waiting to be processed");
    return QStringLiteral("There are [%1] files waiting to be processed").arg(count);
}

QString PendingCountTextBeforeFirstCount() {
    return QStringLiteral("There are [] files waiting to be processed");
}

}  // namespace tarvolaqb

/*
 * Tells whether two company file settings mean the same file, by the resolved files where both
 * exist, else by their cleaned text.
 */
#include "engine/CompanyFileMatch.h"

#include <QDir>
#include <QFileInfo>

namespace tarvolaqb {

bool SameCompanyFile(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so one missing file sends both to
    // the text compare.
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty()) return canonicalA == canonicalB;
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity letterCase = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity letterCase = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QDir::fromNativeSeparators(a.trimmed()))
               .compare(QDir::cleanPath(QDir::fromNativeSeparators(b.trimmed())), letterCase) == 0;
}

}  // namespace tarvolaqb

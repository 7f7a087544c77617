/*
 * Finds the update link in the plain-text update page. It first takes the value of the first
 * CURRENT_VERSION line. It then walks the lines in order, returning the first link given either by
 * a CURRENT_VERSION line whose version is newer, or by a line that names the running version.
 */
#include "updates/UpdatePage.h"

#include <QRegularExpression>
#include <QStringList>

#include "updates/VersionCompare.h"

namespace tarvolaqb {
namespace {

const QString kCurrentVersion = QStringLiteral("CURRENT_VERSION");

// The n-th item (1-based, trimmed) of a comma-separated text; empty when
// there are fewer items.
QString ListItem(const QString& text, int n) {
    const QStringList items = text.split(QLatin1Char(','));
    // A value of "2021.1.0,/Update/x.htm" gives "2021.1.0" for item 1 and "/Update/x.htm" for item
    // 2. Item 3, or n of 0, gives empty text.
    return n >= 1 && n <= items.size() ? items[n - 1].trimmed() : QString();
}

bool IsCurrentVersionLine(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // The name must sit right against the "=": a blank before it means the line is not a
    // CURRENT_VERSION line.
    return equals >= 0 && line.left(equals).compare(kCurrentVersion, Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<QString> FindUpdateLink(const QString& page, const QString& runningVersion) {
    // \r\n is listed first so that a Windows line break counts as one break, not as two with an
    // empty line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = page.split(lineBreak);

    std::optional<QString> currentValue;
    for (const QString& line : lines) {
        if (IsCurrentVersionLine(line)) {
            // Only the first such line's value is kept. Every later CURRENT_VERSION line is tested
            // against this same value.
            currentValue = line.mid(line.indexOf(QLatin1Char('=')) + 1);
            break;
        }
    }

    for (const QString& line : lines) {
        // currentValue is set whenever this condition can be true, because the first loop stops at
        // the first line that passes the same test.
        if (IsCurrentVersionLine(line) && IsNewerVersion(runningVersion, ListItem(*currentValue, 1)))
            return ListItem(*currentValue, 2);
        // A plain text match: a line such as "2021.1.0.5,/Update/x.htm" offers "/Update/x.htm" to
        // a program running 2021.1.0.5.
        if (!runningVersion.isEmpty() && line.contains(runningVersion) && !line.contains(kCurrentVersion))
            return ListItem(line, 2);
    }
    return std::nullopt;
}

}  // namespace tarvolaqb

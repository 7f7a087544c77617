#include "settings/ProgramOptions.h"

#include <QDir>
#include <QSettings>

namespace tarvolaqb {

ProgramOptions ProgramOptions::Load(const QString& sProgramFolder) {
    ProgramOptions options;
    const QSettings file(QDir(sProgramFolder).filePath(FileName()), QSettings::IniFormat);
    const QString password = file.value(QStringLiteral("Link/DatabasePassword")).toString();
    if (!password.isEmpty()) options.DatabasePassword = password;
    QString root = file.value(QStringLiteral("Link/SiteRoot")).toString().trimmed();
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    // A plain http address would let anyone on the way rewrite the update page.
    if (root.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) && root.size() > 8)
        options.SiteRoot = root;
    options.HoldBatchesWithProblems =
        file.value(QStringLiteral("Link/HoldBatchesWithProblems"), false).toBool();
    return options;
}

}  // namespace tarvolaqb

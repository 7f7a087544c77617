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
    const auto number = [&file](const char* key, int fallback, int least) {
        bool ok = false;
        const int value =
            file.value(QLatin1String("Link/") + QLatin1String(key)).toString().trimmed().toInt(&ok);
        return ok && value >= least ? value : fallback;
    };
    options.BusyRetryMinutes = number("BusyRetryMinutes", options.BusyRetryMinutes, 0);
    options.BusyRetryIntervalSeconds =
        number("BusyRetryIntervalSeconds", options.BusyRetryIntervalSeconds, 1);
    options.ReplyTimeoutSeconds = number("ReplyTimeoutSeconds", options.ReplyTimeoutSeconds, 1);
    return options;
}

}  // namespace tarvolaqb

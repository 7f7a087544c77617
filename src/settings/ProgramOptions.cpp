/*
 * Reads the Link section of the program folder's options file on top of the defaults set by
 * ProgramOptions' own initialisers. Each value is taken only when it passes its check: a non-empty
 * password, an https site root with something after the scheme, or an integer at or above its
 * floor. A missing or bad entry therefore leaves the default in place.
 */
#include "settings/ProgramOptions.h"

#include <QDir>

#include "core/IniFile.h"

namespace tarvolaqb {

namespace {

// "true", "yes", "on" or "1" in any letter case; anything else is no.
bool IsYes(const QString& value) {
    static const QStringList yes{QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on"),
                                 QStringLiteral("1")};
    // The value is trimmed and compared without regard to case, so " Yes " counts as yes.
    return yes.contains(value.trimmed(), Qt::CaseInsensitive);
}

}  // namespace

ProgramOptions ProgramOptions::Load(const QString& sProgramFolder) {
    ProgramOptions options;
    const IniFile file = IniFile::Read(QDir(sProgramFolder).filePath(FileName()));
    const QString link = QStringLiteral("Link");
    const QString password = file.Value(link, QStringLiteral("DatabasePassword"));
    if (!password.isEmpty()) options.DatabasePassword = password;
    QString root = file.Value(link, QStringLiteral("SiteRoot")).trimmed();
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    // A plain http address would let anyone on the way rewrite the update page.
    if (root.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) && root.size() > 8)
        options.SiteRoot = root;
    options.HoldBatchesWithProblems = IsYes(file.Word(link, QStringLiteral("HoldBatchesWithProblems")));
    // Falls back when the text is not an integer or is below the floor. For example,
    // BusyRetryIntervalSeconds=0 fails its floor of 1 and keeps 60, while BusyRetryMinutes=0
    // passes its floor of 0.
    const auto number = [&file, &link](const char* key, int fallback, int least) {
        bool ok = false;
        const int value = file.Word(link, QLatin1String(key)).toInt(&ok);
        return ok && value >= least ? value : fallback;
    };
    options.BusyRetryMinutes = number("BusyRetryMinutes", options.BusyRetryMinutes, 0);
    options.BusyRetryIntervalSeconds =
        number("BusyRetryIntervalSeconds", options.BusyRetryIntervalSeconds, 1);
    options.ReplyTimeoutSeconds = number("ReplyTimeoutSeconds", options.ReplyTimeoutSeconds, 1);
    options.WaitForOtherRunMinutes = number("WaitForOtherRunMinutes", options.WaitForOtherRunMinutes, 0);
    return options;
}

}  // namespace tarvolaqb

/*
 * Reads the [Alert] group of aclink.ini into AlertSettings, keeping the defaults for absent or
 * unreadable values. It also gathers one problem line for each thing wrong with the group as
 * written. Addresses splits the To value, and Problem gives every line the same opening. With no
 * keys written, the defaults come back with no problems.
 */
#include "settings/AlertSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "core/IniFile.h"

namespace tarvolaqb {

namespace {

// The known keys, compared with the written ones without regard to case when unknown keys are
// reported.
const QStringList kAlertKeys{
    QStringLiteral("Host"), QStringLiteral("Port"),     QStringLiteral("Tls"),
    QStringLiteral("User"), QStringLiteral("Password"), QStringLiteral("From"),
    QStringLiteral("To"),   QStringLiteral("When"),     QStringLiteral("TimeoutSeconds")};

QString Problem(const QString& text) {
    return QStringLiteral("The [Alert] group of aclink.ini ") + text;
}

// Addresses separated by commas or semicolons, each quoted or not; a part
// that is no address starts a comment.
QStringList Addresses(const QString& value) {
    QStringList addresses;
    for (QString part : value.split(QRegularExpression(QStringLiteral("[,;]")))) {
        part = part.trimmed();
        // Quotes of either kind are stripped repeatedly from both ends. The text is then trimmed
        // again to remove spaces that sat inside the quotes.
        while (part.size() >= 1 && (part.startsWith(QLatin1Char('"')) || part.startsWith(QLatin1Char('\''))))
            part.remove(0, 1);
        while (part.endsWith(QLatin1Char('"')) || part.endsWith(QLatin1Char('\''))) part.chop(1);
        part = part.trimmed();
        if (part.isEmpty()) continue;
        // The first part without an @ ends the list; everything after it is ignored, addresses
        // included.
        if (!part.contains(QLatin1Char('@'))) break;
        addresses.append(part);
    }
    return addresses;
}

}  // namespace

AlertSettings AlertSettings::Load(const QString& programFolder) {
    const IniFile file = IniFile::Read(QDir(programFolder).filePath(QStringLiteral("aclink.ini")));
    const QString group = QStringLiteral("Alert");
    const QStringList written = file.Keys(group);
    const auto value = [&file, &group](const char* key) { return file.Value(group, QLatin1String(key)); };
    const auto word = [&file, &group](const char* key) { return file.Word(group, QLatin1String(key)); };
    AlertSettings settings;
    if (written.isEmpty()) return settings;
    settings.host = value("Host");
    const QString tls = word("Tls").toLower();
    if (tls == QLatin1String("none")) settings.tls = Tls::None;
    if (tls == QLatin1String("implicit")) settings.tls = Tls::Implicit;
    // An unrecognised Tls value is reported and the StartTls default stays; only none and implicit
    // change it.
    if (!tls.isEmpty() && tls != QLatin1String("none") && tls != QLatin1String("implicit") &&
        tls != QLatin1String("starttls"))
        settings.problems.append(Problem(
            QStringLiteral("has Tls=%1; none, starttls or implicit is meant: starttls is used").arg(tls)));
    // The default port follows the TLS mode: 465 for implicit, otherwise 25. A Port that is not a
    // number, or lies outside 1 to 65535, leaves that default in place without a problem line.
    settings.port = settings.tls == Tls::Implicit ? 465 : 25;
    bool ok = false;
    const int port = word("Port").toInt(&ok);
    if (ok && port > 0 && port < 65536) settings.port = port;
    settings.user = value("User");
    settings.password = value("Password");
    settings.from = value("From");
    settings.to = Addresses(value("To"));
    // Any When other than always (ignoring case) means an alert on failures only.
    settings.always = word("When").compare(QLatin1String("always"), Qt::CaseInsensitive) == 0;
    const int timeout = word("TimeoutSeconds").toInt(&ok);
    // A positive timeout is capped at kMaxAlertTimeoutSeconds: 600 gives 300 plus a problem line.
    // Zero, a negative or an unreadable value keeps 30.
    if (ok && timeout > 0) settings.timeoutSeconds = std::min(timeout, kMaxAlertTimeoutSeconds);
    if (ok && timeout > kMaxAlertTimeoutSeconds)
        settings.problems.append(Problem(QStringLiteral("has TimeoutSeconds=%1; at most %2 is used")
                                             .arg(timeout)
                                             .arg(kMaxAlertTimeoutSeconds)));

    QStringList missing;
    if (settings.host.isEmpty()) missing.append(QStringLiteral("Host"));
    if (settings.from.isEmpty()) missing.append(QStringLiteral("From"));
    if (settings.to.isEmpty()) missing.append(QStringLiteral("To"));
    // All missing keys share one line, e.g. "has no Host, To: no alert is sent".
    if (!missing.isEmpty())
        settings.problems.append(
            Problem(QStringLiteral("has no %1: no alert is sent").arg(missing.join(QStringLiteral(", ")))));
    QStringList unknown;
    for (const QString& key : written)
        if (!kAlertKeys.contains(key, Qt::CaseInsensitive)) unknown.append(key);
    if (!unknown.isEmpty())
        settings.problems.append(
            Problem(QStringLiteral("has unknown keys: %1 (known: %2)")
                        .arg(unknown.join(QStringLiteral(", ")), kAlertKeys.join(QStringLiteral(", ")))));
    return settings;
}

}  // namespace tarvolaqb

/*
 * Prepares folder values for saving and checks settings for completeness. The check tests the
 * cutover date, then both folders, then the company file, and reports only the first empty one.
 */
#include "settings/SettingsValues.h"

#include <QDir>

namespace tarvolaqb {

QString NormalisedFolder(const QString& folder) {
    if (folder.trimmed().isEmpty()) return {};
    // Either separator is accepted, so "C:/In/" is kept as it is.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())) return folder;
    return folder + QDir::separator();
}

QString MissingSettingsItem(const SettingsValues& values) {
    if (values.Cutover.isNull()) return QStringLiteral("Cutover Date");
    if (values.InPath.trimmed().isEmpty()) return QStringLiteral("Receive Path");
    if (values.OutPath.trimmed().isEmpty()) return QStringLiteral("Send Path");
    if (values.CompanyFile.trimmed().isEmpty()) return QStringLiteral("Company File");
    return {};
}

QString IncompleteSettingsMessage(const QString& item) {
    return QStringLiteral("Please complete Configuration Settings (") + item + QLatin1Char(')');
}

}  // namespace tarvolaqb

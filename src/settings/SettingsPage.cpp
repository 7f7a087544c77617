/*
 * Small helpers for the settings page's pickers and download links, each computed from its
 * arguments alone.
 */
#include "settings/SettingsPage.h"

#include <QFileInfo>

namespace tarvolaqb {

QString FolderPickerStart(const QString& sField, const QString& sLastChosen) {
    // A field of only spaces counts as empty; a non-empty field is returned untrimmed.
    return sField.trimmed().isEmpty() ? sLastChosen : sField;
}

QString CompanyFilePickerStart(const QString& sCompanyFile) {
    if (sCompanyFile.trimmed().isEmpty()) return {};
    return QFileInfo(sCompanyFile).absolutePath();
}

QString CompanyFileFilter() {
    return QStringLiteral("QB Company Files (*.qbw);;All Files (*.*)");
}

QString RdsServerAddress(const QString& sSiteRoot) {
    // The site root is used as given, with no separator added or trimmed.
    return sSiteRoot + QStringLiteral("/downloads/quickbooks/RDSServer.exe");
}

QString RdsClientAddress(const QString& sSiteRoot) {
    return sSiteRoot + QStringLiteral("/downloads/quickbooks/RDS30Client.exe");
}

}  // namespace tarvolaqb

#pragma once

#include <QString>

namespace tarvolaqb {

// Where the folder picker of the Pending or Processed path opens: at the
// field's folder when it has one, otherwise at the folder last chosen in
// either picker (empty: the dialog's root).
QString FolderPickerStart(const QString& sField, const QString& sLastChosen);

// The folder the company file picker opens in: the current file's folder, or
// empty when no file is set.
QString CompanyFilePickerStart(const QString& sCompanyFile);

// The company file picker's filter, in Qt's file dialog form.
QString CompanyFileFilter();

// The download addresses of the remote data sharing installers.
QString RdsServerAddress(const QString& sSiteRoot);
QString RdsClientAddress(const QString& sSiteRoot);

}  // namespace tarvolaqb

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvolaqb {

// The eight fields of the settings record, as the rest of the link reads them.
// A null date means the field is empty; a null switch reads as false.
struct SettingsValues {
    QString InPath;       // Pending folder: batch files and lookup files arrive here
    QString OutPath;      // Processed folder: result files go here
    QString CompanyFile;  // the Reckon company file to open
    QDateTime LastRun;    // when the last run finished
    QDate Cutover;        // records dated before this day are not posted
    bool RemoteConnection = false;
    bool UseClass = false;
    bool PostPOCreditTax = false;
};

// A folder as it is saved: a trailing separator is added unless there is one
// already. A value of blanks only is saved empty, so it stays "missing".
QString NormalisedFolder(const QString& folder);

// The first missing item of the completeness check ("Cutover Date",
// "Receive Path", "Send Path", "Company File"), or an empty text.
QString MissingSettingsItem(const SettingsValues& values);

// The message naming a missing item.
QString IncompleteSettingsMessage(const QString& item);

}  // namespace tarvolaqb

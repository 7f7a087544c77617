/*
 * Builds a program folder's configuration from a JSON description: the "settings" object becomes a
 * SettingsValues record saved as alsetup.cfg, and each of the optional "accounts", "taxcodes" and
 * "terms" arrays replaces the rows of the matching CodeMappings table. LayOutDemoProgramFolder
 * creates the subfolders, copies the database file and the .xtr definitions, then reads setup.json
 * and passes it to WriteProgramSetup.
 */
#include "ProgramFolderSetup.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/LinkError.h"
#include "settings/CodeMappings.h"
#include "settings/SettingsValues.h"
#include "settings/TableFiles.h"

namespace tarvolaqb {

namespace {

// An empty or missing key gives an empty string rather than the program folder itself. A relative
// value such as "Pending" with program folder "/p" resolves to "/p/Pending", while an absolute
// value is kept as given.
QString FolderOf(const QJsonObject& settings, const char* key, const QString& programFolder) {
    const QString value = settings.value(QLatin1String(key)).toString();
    if (value.isEmpty()) return {};
    return NormalisedFolder(QDir(programFolder).absoluteFilePath(value));
}

// Each row is a JSON array of cells, and a non-string cell becomes an empty string. Rows shorter
// than the table are padded with empty cells to its column count. All existing rows are replaced
// and the table is saved to path.
void WriteMapping(TextTable& table, const QJsonArray& rows, const QString& path) {
    QList<QStringList> values;
    for (const QJsonValue& row : rows) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) cells.append(cell.toString());
        while (cells.size() < table.Columns().size()) cells.append(QString());
        values.append(cells);
    }
    table.ReplaceRows(values);
    SaveTextTable(table, path);
}

}  // namespace

void WriteProgramSetup(const QJsonObject& description, const QString& programFolder) {
    const QJsonObject settings = description.value(QLatin1String("settings")).toObject();
    SettingsValues values;
    values.InPath = FolderOf(settings, "InPath", programFolder);
    values.OutPath = FolderOf(settings, "OutPath", programFolder);
    const QString company = settings.value(QLatin1String("CompanyFile")).toString();
    // Resolved against the program folder like the folders, but without NormalisedFolder.
    values.CompanyFile = company.isEmpty() ? QString() : QDir(programFolder).absoluteFilePath(company);
    const QString cutover = settings.value(QLatin1String("Cutover")).toString();
    // An empty Cutover is allowed and leaves an invalid date. A non-empty one that does not parse
    // throws before anything is written.
    values.Cutover = QDate::fromString(cutover, Qt::ISODate);
    if (!cutover.isEmpty() && !values.Cutover.isValid())
        throw LinkError(QStringLiteral("Description: Cutover is not a YYYY-MM-DD date: %1").arg(cutover));
    // A missing key reads as false.
    values.RemoteConnection = settings.value(QLatin1String("RemoteConnection")).toBool();
    values.UseClass = settings.value(QLatin1String("UseClass")).toBool();
    values.PostPOCreditTax = settings.value(QLatin1String("PostPOCreditTax")).toBool();
    const QDir folder(programFolder);
    // Saved before the mappings, so a later failure leaves this file already written.
    SaveSettingsFile(values, folder.filePath(QStringLiteral("alsetup.cfg")));

    CodeMappings mappings(programFolder);
    const struct {
        const char* key;
        TextTable& table;
    } tables[] = {
        {"accounts", mappings.Accounts()}, {"taxcodes", mappings.TaxCodes()}, {"terms", mappings.Terms()}};
    // A key absent from the description leaves that mapping file untouched, while a present but
    // empty array clears its rows.
    for (const auto& mapping : tables) {
        if (!description.contains(QLatin1String(mapping.key))) continue;
        mapping.table.Open();
        WriteMapping(mapping.table, description.value(QLatin1String(mapping.key)).toArray(),
                     folder.filePath(mapping.table.Name()));
    }
}

void LayOutDemoProgramFolder(const QString& folder, const QString& sourceDir, const QString& databaseFile) {
    QDir(folder).mkpath(QStringLiteral("Pending/History"));
    QDir(folder).mkpath(QStringLiteral("Processed"));
    // Plain concatenation, so folder must end in '/'. Owner read and write are set so the copy is
    // writable even when the source is read-only.
    QFile::copy(databaseFile, folder + QStringLiteral("ACLINK.FDB"));
    QFile::setPermissions(folder + QStringLiteral("ACLINK.FDB"), QFile::ReadOwner | QFile::WriteOwner);
    const QDir definitions(sourceDir + QStringLiteral("/data/transformations"));
    // Only *.xtr files are copied, flat into the folder.
    for (const QString& name : definitions.entryList({QStringLiteral("*.xtr")}, QDir::Files))
        QFile::copy(definitions.filePath(name), folder + name);
    QFile setup(sourceDir + QStringLiteral("/data/demo/setup.json"));
    if (!setup.open(QIODevice::ReadOnly))
        throw LinkError(QStringLiteral("Cannot read %1").arg(setup.fileName()));
    // Text that is not a JSON object gives an empty object, so every setting is written empty or
    // false and no mapping is touched.
    WriteProgramSetup(QJsonDocument::fromJson(setup.readAll()).object(), folder);
}

}  // namespace tarvolaqb

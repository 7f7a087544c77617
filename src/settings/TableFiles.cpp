/*
 * Moves text tables and the settings record to and from memory-table files. Each function first
 * builds an empty table with the expected columns. It then either fills that table and saves it
 * whole, or loads into it and copies the values out. Text tables get one string column per table
 * column, at its width; the settings file has fixed columns for texts, a timestamp, a date and
 * switches. Empty texts and unset dates are written as nulls.
 */
#include "settings/TableFiles.h"

#include "settings/TextTable.h"
#include "store/MemTable.h"

namespace tarvolaqb {

namespace {

// Column order follows the table's own, so values can be read back by position.
MemTable EmptyTextTable(const TextTable& table) {
    MemTable file;
    for (const TextColumn& column : table.Columns())
        file.AddColumn(column.name, MemFieldType::String, column.width);
    return file;
}

// An empty text is stored as null, as the ERP's own tables store an unset field.
void SetText(MemTable& file, const QString& column, const QString& value) {
    if (value.isEmpty())
        file.SetNull(column);
    else
        file.SetValue(column, value);
}

// Names and types here must stay in step with LoadSettingsFile, which looks columns up by these
// names.
MemTable EmptySettingsTable() {
    MemTable file;
    file.AddColumn(QStringLiteral("InPath"), MemFieldType::String, 255);
    file.AddColumn(QStringLiteral("OutPath"), MemFieldType::String, 255);
    file.AddColumn(QStringLiteral("CompanyFile"), MemFieldType::String, 255);
    file.AddColumn(QStringLiteral("LastRun"), MemFieldType::DateTime);
    file.AddColumn(QStringLiteral("Cutover"), MemFieldType::Date);
    file.AddColumn(QStringLiteral("RemoteConnection"), MemFieldType::Boolean);
    file.AddColumn(QStringLiteral("UseClass"), MemFieldType::Boolean);
    file.AddColumn(QStringLiteral("PostPOCreditTax"), MemFieldType::Boolean);
    return file;
}

}  // namespace

void SaveTextTable(const TextTable& table, const QString& sPath) {
    MemTable file = EmptyTextTable(table);
    // Rows come from the table already fitted to its columns, so each row holds one value per
    // column.
    for (const QStringList& row : table.Rows()) {
        file.Append();
        for (int column = 0; column < row.size(); ++column)
            SetText(file, table.Columns()[column].name, row[column]);
        file.Post();
    }
    file.SaveToBinaryFile(sPath);
}

void LoadTextTable(TextTable& table, const QString& sPath) {
    MemTable file = EmptyTextTable(table);
    file.LoadFromBinaryFile(sPath);
    QList<QStringList> rows;
    rows.reserve(file.RecordCount());
    // Values are read by position in the columns defined above and turned into text; ReplaceRows
    // then cuts them to width and, for a sorted table, sorts them.
    for (int row = 0; row < file.RecordCount(); ++row) {
        QStringList values;
        for (int column = 0; column < file.ColumnCount(); ++column)
            values.append(file.ValueAt(row, column).toString());
        rows.append(std::move(values));
    }
    table.ReplaceRows(std::move(rows));
}

void SaveSettingsFile(const std::optional<SettingsValues>& record, const QString& sPath) {
    MemTable file = EmptySettingsTable();
    // With no record the file is still written, holding the columns but no rows, and
    // LoadSettingsFile reads that back as no value.
    if (record) {
        file.Append();
        SetText(file, QStringLiteral("InPath"), record->InPath);
        SetText(file, QStringLiteral("OutPath"), record->OutPath);
        SetText(file, QStringLiteral("CompanyFile"), record->CompanyFile);
        // An invalid time or date is left null rather than written, so it loads back as null.
        if (record->LastRun.isValid()) file.SetValue(QStringLiteral("LastRun"), record->LastRun);
        if (record->Cutover.isValid()) file.SetValue(QStringLiteral("Cutover"), record->Cutover);
        file.SetValue(QStringLiteral("RemoteConnection"), record->RemoteConnection);
        file.SetValue(QStringLiteral("UseClass"), record->UseClass);
        file.SetValue(QStringLiteral("PostPOCreditTax"), record->PostPOCreditTax);
        file.Post();
    }
    file.SaveToBinaryFile(sPath);
}

std::optional<SettingsValues> LoadSettingsFile(const QString& sPath) {
    MemTable file = EmptySettingsTable();
    file.LoadFromBinaryFile(sPath);
    if (file.IsEmpty()) return std::nullopt;  // else the first record is current
    SettingsValues values;
    values.InPath = file.AsString(QStringLiteral("InPath"));
    values.OutPath = file.AsString(QStringLiteral("OutPath"));
    values.CompanyFile = file.AsString(QStringLiteral("CompanyFile"));
    // Null fields keep the default null values, so an unset cutover loads as null and
    // MissingSettingsItem reports it.
    if (!file.IsNull(QStringLiteral("LastRun"))) values.LastRun = file.AsDateTime(QStringLiteral("LastRun"));
    if (!file.IsNull(QStringLiteral("Cutover"))) values.Cutover = file.AsDate(QStringLiteral("Cutover"));
    // a null switch reads as false
    values.RemoteConnection = file.AsBoolean(QStringLiteral("RemoteConnection"));
    values.UseClass = file.AsBoolean(QStringLiteral("UseClass"));
    values.PostPOCreditTax = file.AsBoolean(QStringLiteral("PostPOCreditTax"));
    return values;
}

}  // namespace tarvolaqb

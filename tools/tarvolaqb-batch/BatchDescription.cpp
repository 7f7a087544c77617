/*
 * Turns a parsed JSON description into batch and lookup files. MakeBatchFile walks the "tables"
 * list and builds each table's cached stream through TableOf, which reads the table's defaults and
 * columns and converts each row with RowValues, then hands the result to WriteCachedTable, unless
 * the table gives raw "hex" bytes. All the streams go into one record of a memory table whose blob
 * columns are named after the tables. MakeLookupFiles writes a two-column memory table for each
 * known lookup list, and ReadDescription and DescribedColumn supply and shape the JSON these
 * functions take.
 */
#include "BatchDescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <map>

#include "CachedTableWriter.h"
#include "core/LinkError.h"
#include "store/BatchTableSet.h"
#include "store/CachedTable.h"
#include "store/WholeFile.h"

namespace tarvolaqb {

namespace {

// Every description error goes through here, so each message starts with the same prefix.
[[noreturn]] void Wrong(const QString& what) {
    throw LinkError(QStringLiteral("Description: ") + what);
}

// The lookup ignores case because the name is upper-cased before the search; a name outside the
// table, such as "NUMERIC", throws rather than falling back to a default.
int SqlTypeNamed(const QString& name) {
    static const std::map<QString, int> types = {
        {"VARCHAR", SqlType::Varchar},
        {"CHAR", SqlType::Char},
        {"DOUBLE PRECISION", SqlType::Double},
        {"FLOAT", SqlType::Float},
        {"INTEGER", SqlType::Integer},
        {"SMALLINT", SqlType::Smallint},
        {"TIMESTAMP", SqlType::Timestamp},
        {"BLOB", SqlType::Blob},
        {"ARRAY", SqlType::Array},
        {"TIME", SqlType::Time},
        {"DATE", SqlType::Date},
        {"BIGINT", SqlType::Bigint},
    };
    const auto it = types.find(name.toUpper());
    if (it == types.end()) Wrong(QStringLiteral("unknown SQL type %1").arg(name));
    return it->second;
}

int FieldTypeNamed(const QString& name) {
    // Tries field type numbers 1 to 63 in turn and takes the first whose name matches without
    // regard to case; a name matching none of them throws.
    for (int type = 1; type < 64; ++type) {
        if (CachedFieldTypeName(type).compare(name, Qt::CaseInsensitive) == 0) return type;
    }
    Wrong(QStringLiteral("unknown field type %1").arg(name));
}

// Rows may be arrays, read by position, or objects, read by column name. A short array or a
// missing key gives an undefined value, which becomes a null QVariant just as JSON null does, so
// the row always holds one value per column. Example: columns a and b with row [1] give {1, null}.
std::vector<QVariant> RowValues(const std::vector<WriterColumn>& columns, const QJsonValue& row) {
    std::vector<QVariant> values;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QJsonValue value = row.isArray() ? row.toArray().at(static_cast<qsizetype>(i))
                                               : row.toObject().value(columns[i].name);
        values.push_back(value.isNull() || value.isUndefined() ? QVariant() : value.toVariant());
    }
    return values;
}

WriterTable TableOf(const QJsonObject& json) {
    WriterTable table;
    // The relation falls back to the table's name when "relation" is absent.
    table.relation = json.value("relation").toString(json.value("name").toString());
    table.version = json.value("version").toInt(7);
    table.rowsPerBlock = json.value("rows_per_block").toInt(64);
    table.blockSlack = json.value("block_slack").toInt(0);
    table.rowMap = json.value("row_map").toBool(false);
    const bool allSeparate = json.value("separate_strings").toBool(false);
    for (const QJsonValue& value : json.value("columns").toArray()) {
        const QJsonObject c = value.toObject();
        WriterColumn column;
        column.name = c.value("name").toString();
        if (column.name.isEmpty()) Wrong(QStringLiteral("a column without a name"));
        column.sqlType = SqlTypeNamed(c.value("type").toString("VARCHAR"));
        // A CHAR defaults to one byte and every other type to 50.
        column.length = c.value("length").toInt(column.sqlType == SqlType::Char ? 1 : 50);
        column.scale = c.value("scale").toInt(0);
        column.subType = c.value("sub_type").toInt(0);
        column.nullable = c.value("nullable").toBool(true);
        const bool text = column.sqlType == SqlType::Varchar || column.sqlType == SqlType::Char;
        // Only VARCHAR and CHAR columns can be separate; a column's own "separate" overrides the
        // table-wide "separate_strings", which only sets the default.
        column.separate = text && c.value("separate").toBool(allSeparate);
        // Without "field_type" the column keeps 0, which lets the writer pick the usual field type
        // for its SQL type.
        if (c.contains("field_type")) column.fieldType = FieldTypeNamed(c.value("field_type").toString());
        table.columns.push_back(column);
    }
    // Rows are read only after all the columns, because RowValues maps object keys by column name.
    for (const QJsonValue& row : json.value("rows").toArray())
        table.rows.push_back(RowValues(table.columns, row));
    // Deleted rows are converted the same way and kept apart for the writer.
    for (const QJsonValue& row : json.value("deleted_rows").toArray()) {
        table.deletedRows.push_back(RowValues(table.columns, row));
    }
    return table;
}

}  // namespace

// Names and bytes are gathered first, so every table column exists before the single record is
// appended and filled.
QByteArray MakeBatchFile(const QJsonObject& description) {
    MemTable batch = MakeBatchTableSet();
    std::vector<std::pair<QString, QByteArray>> values;
    for (const QJsonValue& value : description.value("tables").toArray()) {
        const QJsonObject json = value.toObject();
        const QString name = json.value("name").toString();
        if (name.isEmpty()) Wrong(QStringLiteral("a table without a name"));
        // "hex" gives the stream bytes as they are and skips TableOf and the writer; the table's
        // other keys are then ignored.
        const QByteArray bytes = json.contains("hex")
                                     ? QByteArray::fromHex(json.value("hex").toString().toLatin1())
                                     : WriteCachedTable(TableOf(json));
        // A repeated table name adds no second column; both entries stay in values and are set in
        // order on the same column.
        if (batch.ColumnIndex(name) < 0) batch.AddColumn(name, MemFieldType::Blob);
        values.emplace_back(name, bytes);
    }
    batch.Append();
    for (const auto& [name, bytes] : values) batch.SetBytes(name, bytes);
    batch.Post();
    return batch.SaveToBytes();
}

// Only these three lists are known and any other key is ignored; a key that is present writes its
// file even when its array is empty.
void MakeLookupFiles(const QJsonObject& description, const QString& folder) {
    const struct {
        const char* key;
        const char* file;
        const char* code;
        int codeSize;
        const char* text;
        int textSize;
    } lookups[] = {
        {"costcentres", "costcentre.lup", "CostCentreCode", 50, "CostCentreDescription", 100},
        {"taxcodes", "taxcodes.lup", "TaxCode", 10, "CodeDescription", 50},
        {"creditterms", "creditterms.lup", "CreditTerm", 20, "TermDescription", 50},
    };
    for (const auto& lookup : lookups) {
        if (!description.contains(lookup.key)) continue;
        MemTable table({{lookup.code, MemFieldType::String, lookup.codeSize},
                        {lookup.text, MemFieldType::String, lookup.textSize}});
        for (const QJsonValue& value : description.value(lookup.key).toArray()) {
            const QJsonObject row = value.toObject();
            table.Append();
            // A row without "code" or "description" stores an empty string.
            table.SetValue(lookup.code, row.value("code").toString());
            table.SetValue(lookup.text, row.value("description").toString());
            table.Post();
        }
        // main creates the folder before calling this.
        table.SaveToBinaryFile(folder + QLatin1Char('/') + QLatin1String(lookup.file));
    }
}

QJsonObject ReadDescription(const QString& path) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(ReadWholeFile(path), &error);
    // Both a parse failure and JSON that is valid but not an object throw, with the path in the
    // message.
    if (!document.isObject()) throw LinkError(QStringLiteral("%1: %2").arg(path, error.errorString()));
    return document.object();
}

// Without a type the column gets only a length, so TableOf reads it as a VARCHAR of 50.
QJsonObject DescribedColumn(const char* name, const char* type) {
    QJsonObject column{{"name", name}};
    if (type)
        column.insert("type", type);
    else
        column.insert("length", 50);
    return column;
}

}  // namespace tarvolaqb

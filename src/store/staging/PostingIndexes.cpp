#include "store/staging/PostingIndexes.h"

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

// IX_ + the table name without its FINANCIAL prefix + _POSTING: within the
// engine's 31 characters for every module table.
QString IndexName(const QString& table) {
    QString shortName = table;
    if (shortName.startsWith(u"FINANCIAL")) shortName.remove(0, 9);
    return "IX_" + shortName + "_POSTING";
}

// The column lists of the table's indexes.
QList<QStringList> IndexColumns(StagingDatabase& db, const QString& table) {
    const SqlRows rows = db.Select(
        "select S.RDB$INDEX_NAME, S.RDB$FIELD_NAME from RDB$INDICES I join RDB$INDEX_SEGMENTS S on "
        "S.RDB$INDEX_NAME = I.RDB$INDEX_NAME where I.RDB$RELATION_NAME = :TN order by 1, "
        "S.RDB$FIELD_POSITION",
        {{"TN", table}});
    QList<QStringList> indexes;
    QString current;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString name = rows.Row(i).value(0).toString();
        if (indexes.isEmpty() || name != current) indexes.append(QStringList());
        current = name;
        indexes.last().append(rows.Row(i).value(1).toString());
    }
    return indexes;
}

bool HasIndexStartingWith(const QList<QStringList>& indexes, const QStringList& columns) {
    for (const QStringList& index : indexes)
        if (index.mid(0, columns.size()) == columns) return true;
    return false;
}

}  // namespace

QList<PostingIndex> PostingIndexes() {
    QList<PostingIndex> indexes;
    for (const ModuleInfo& module : Modules()) {
        const QString table = QString::fromLatin1(module.tableName);
        indexes.append({IndexName(table), table, ModulePostingFields(table)});
    }
    indexes.append({"IX_HISTORY_POSTING", "FINANCIALHISTORY", {"TARVOLAID", "TABLENAME", "KEYVALUE"}});
    // The link's memory grows with every posting ever made: each posting's
    // row is completed by its message set, an undo reads its batch, a
    // reconciliation its dates.
    indexes.append({"IX_LINKPOSTING_MESSAGESET", "LINKPOSTING", {"MESSAGESETID"}});
    indexes.append({"IX_LINKPOSTING_BATCH", "LINKPOSTING", {"BATCHNO"}});
    indexes.append({"IX_LINKPOSTING_DATE", "LINKPOSTING", {"TXNDATE"}});
    return indexes;
}

QStringList CreateMissingPostingIndexes(StagingDatabase& db) {
    QStringList refusals;
    for (const PostingIndex& index : PostingIndexes()) {
        const QStringList columns = db.GetColumnNames(index.table);
        bool complete = !columns.isEmpty();
        for (const QString& column : index.columns) complete = complete && columns.contains(column);
        if (!complete || HasIndexStartingWith(IndexColumns(db, index.table), index.columns)) continue;
        // An index only speeds the look-ups up: one the engine refuses (its
        // name taken by another object, a key too long) must not keep the
        // database from opening.
        try {
            db.Execute("CREATE INDEX " + index.name + " ON " + index.table + " (" + index.columns.join(", ") +
                       ")");
        } catch (const std::exception& error) {
            refusals.append(QStringLiteral("The index %1 on %2 could not be created: %3")
                                .arg(index.name, index.table, ErrorText(error)));
        }
    }
    return refusals;
}

}  // namespace tarvolaqb

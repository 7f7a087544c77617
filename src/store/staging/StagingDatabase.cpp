#include "store/staging/StagingDatabase.h"

#include "store/staging/SchemaUpgrade.h"

namespace tarvolaqb {

void StagingDatabase::Connect(const QString& path, const QString& password) {
    connection_.Open(path, QString::fromLatin1(kUser), password);
    try {
        FBDatabaseAfterConnect();
    } catch (...) {
        connection_.Close();
        throw;
    }
}

void StagingDatabase::Disconnect() {
    connection_.Close();
}

void StagingDatabase::FBDatabaseAfterConnect() {
    upgradeNotes_ = UpgradeSchema(*this);
}

bool StagingDatabase::TableExists(const QString& table) {
    const SqlRows rows = Select(
        "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$VIEW_BLR is null and RDB$SYSTEM_FLAG = 0 "
        "order by RDB$RELATION_NAME");
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.Row(i).value(0).toString().compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList StagingDatabase::GetColumnNames(const QString& table) {
    const SqlRows rows = Select(
        "Select RDB$FIELD_NAME  from RDB$RELATION_FIELDS R where R.RDB$RELATION_NAME = :TN ORDER BY "
        "R.RDB$FIELD_POSITION ",
        {{"TN", table.toUpper()}});
    QStringList names;
    for (qsizetype i = 0; i < rows.size(); ++i) names.append(rows.Row(i).value(0).toString().trimmed());
    return names;
}

bool StagingDatabase::FieldExists(const QString& table, const QString& column) {
    return GetColumnNames(table).contains(column, Qt::CaseInsensitive);
}

bool StagingDatabase::DomainExists(const QString& domain) {
    return !Select("Select RDB$VALIDATION_SOURCE from RDB$FIELDS\nwhere RDB$FIELD_NAME=:DN", {{"DN", domain}})
                .isEmpty();
}

}  // namespace tarvolaqb

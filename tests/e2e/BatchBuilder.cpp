/*
 * Collects test rows by table and turns them into a JSON description that MakeBatchFile writes as
 * a batch file. Add fills the table list, Description derives each table's columns from the values
 * its rows carry, and Write sends the result to disk.
 */
#include "BatchBuilder.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QStringList>

#include "BatchDescription.h"
#include "core/LinkError.h"

namespace tarvolaqb::e2e {

BatchBuilder& BatchBuilder::Add(const QString& table, const QVariantMap& row) {
    // Table names are compared exactly, so rows for "A" and "a" go to two tables; tables keep the
    // order they were first added in.
    for (Table& existing : tables_) {
        if (existing.name == table) {
            existing.rows.append(row);
            return *this;
        }
    }
    tables_.append({table, {row}});
    return *this;
}

QJsonObject BatchBuilder::Description() const {
    QJsonArray tables;
    for (const Table& table : tables_) {
        QStringList names;
        QJsonArray columns;
        // Columns follow the first row in which each field appears. QVariantMap iterates its keys
        // in sorted order, so the first row's columns are alphabetical and new fields from later
        // rows follow. The type comes from that first value only.
        for (const QVariantMap& row : table.rows) {
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                if (names.contains(it.key())) continue;
                names.append(it.key());
                QJsonObject column{{"name", it.key()}};
                // A QDate gives DATE, a double or int gives DOUBLE PRECISION, and anything else is
                // text with room for 100 characters.
                if (it.value().typeId() == QMetaType::QDate)
                    column.insert("type", "DATE");
                else if (it.value().typeId() == QMetaType::Double || it.value().typeId() == QMetaType::Int)
                    column.insert("type", "DOUBLE PRECISION");
                else
                    column.insert("length", 100);
                columns.append(column);
            }
        }
        QJsonArray rows;
        for (const QVariantMap& row : table.rows) {
            QJsonObject json;
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                const QVariant& value = it.value();
                // A null value and an invalid date are both written as JSON null; a valid date
                // becomes text such as "2021-03-07".
                if (value.isNull() || (value.typeId() == QMetaType::QDate && !value.toDate().isValid()))
                    json.insert(it.key(), QJsonValue());
                else
                    json.insert(it.key(), value.typeId() == QMetaType::QDate
                                              ? QJsonValue(value.toDate().toString(Qt::ISODate))
                                              : QJsonValue::fromVariant(value));
            }
            rows.append(json);
        }
        tables.append(QJsonObject{{"name", table.name}, {"columns", columns}, {"rows", rows}});
    }
    return QJsonObject{{"tables", tables}};
}

void BatchBuilder::Write(const QString& path) const {
    QFile file(path);
    // An open or write failure throws, with the path in the message.
    if (!file.open(QIODevice::WriteOnly) || file.write(MakeBatchFile(Description())) < 0)
        throw LinkError(QStringLiteral("cannot write ") + path);
}

QVariantMap Row(double sysUniqueId, const QVariantMap& fields) {
    QVariantMap row = fields;
    // These inserts replace any same-named fields passed in, so the id and batch number always
    // win.
    row.insert(QStringLiteral("SYSUNIQUEID"), sysUniqueId);
    row.insert(QStringLiteral("BATCHFILENO"), 7.0);
    return row;
}

}  // namespace tarvolaqb::e2e

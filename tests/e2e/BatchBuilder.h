#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tarvolaqb::e2e {

// Builds a batch file the way the ERP exports one: each table a cached table
// stream whose columns are the union of its rows' fields. Dates are given as
// QDate, amounts and ids as double, everything else as text; a null value
// (a null QDate, a null QVariant) is stored as null.
class BatchBuilder {
public:
    BatchBuilder& Add(const QString& table, const QVariantMap& row);
    QJsonObject Description() const;
    void Write(const QString& path) const;

private:
    struct Table {
        QString name;
        QList<QVariantMap> rows;
    };
    QList<Table> tables_;
};

// A staged row with the columns every module carries.
QVariantMap Row(double sysUniqueId, const QVariantMap& fields);

}  // namespace tarvolaqb::e2e

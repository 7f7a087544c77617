#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace tarvolaqb {

// One row of a staging query handed to the gateway as plain values: column
// name to value. Column names match in any letter case; a null or missing
// column reads as empty text.
class StagedRow {
public:
    StagedRow() = default;
    StagedRow(std::initializer_list<std::pair<QString, QVariant>> values) {
        for (const auto& [column, value] : values) Set(column, value);
    }

    void Set(const QString& column, const QVariant& value) { values_.insert(column.toUpper(), value); }
    QVariant Value(const QString& column) const { return values_.value(column.toUpper()); }
    QString Text(const QString& column) const {
        const QVariant value = Value(column);
        return value.isNull() ? QString() : value.toString();
    }
    double Number(const QString& column) const { return Value(column).toDouble(); }

private:
    QHash<QString, QVariant> values_;
};

}  // namespace tarvolaqb

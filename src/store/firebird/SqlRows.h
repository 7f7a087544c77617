#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvolaqb {

// The rows a query returned, fetched in full. Column names are the engine's
// (aliases where the query gives them); values are QString (Windows-1252
// decoded, trailing blanks removed), qlonglong, double (also for NUMERIC with
// a scale), QDate, QTime, QDateTime or bool; a null value is an invalid QVariant.
class SqlRows {
public:
    SqlRows() = default;
    explicit SqlRows(QStringList columns) : columns_(std::move(columns)) {}

    const QStringList& Columns() const { return columns_; }
    qsizetype size() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }

    // The position of a column, names compared without regard to letter case; -1 when absent.
    int ColumnIndex(const QString& name) const;
    // A value by row and column name; raises LinkError for an unknown column.
    QVariant Value(qsizetype row, const QString& column) const;
    const QVariantList& Row(qsizetype row) const { return rows_[row]; }

    void Append(QVariantList row) { rows_.append(std::move(row)); }

private:
    QStringList columns_;
    QList<QVariantList> rows_;
};

}  // namespace tarvolaqb

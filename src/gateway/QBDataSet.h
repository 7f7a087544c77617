#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace tarvolaqb {

enum class FieldType { String, Integer, Float, Boolean, Date };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // the width of a text field; 0 for the other types
};

// The result dataset of the last list query: typed columns and rows, a
// current row, and a closed state in which reading it is an error.
class QBDataSet {
public:
    using Row = QVector<QVariant>;

    void Close();
    // Opens on these columns and rows, positioned on the first row.
    void Open(QList<FieldDef> fields, QList<Row> rows);
    bool Active() const { return active_; }

    // Each of these raises the closed-dataset error while the dataset is closed.
    int RecordCount() const;
    const QList<FieldDef>& Fields() const;
    int FieldIndex(const QString& name) const;  // -1 when there is none (any letter case)
    // The value of a column in the current row; null on an empty dataset.
    // An unknown column raises "QBDataSet: Field 'X' not found".
    QVariant FieldByName(const QString& name) const;
    QString FieldText(const QString& name) const { return FieldByName(name).toString(); }
    // Navigation over the rows.
    void First();
    void Next();
    bool Eof() const;
    // Every value of one column, in row order.
    QStringList ColumnTexts(const QString& name) const;

private:
    void CheckActive() const;

    bool active_ = false;
    QList<FieldDef> fields_;
    QList<Row> rows_;
    int current_ = 0;
};

}  // namespace tarvolaqb

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "settings/RecordTable.h"

namespace tarvolaqb {

// A column of a mapping or lookup table: text of at most `width` characters.
struct TextColumn {
    QString name;
    int width = 0;
    QString label;
};

// A table of text columns as the mapping and lookup files hold them: rows in
// table order (or kept sorted by one column), a current row, and one row at a
// time in edit. Values longer than their column are cut when stored. Its name
// is the name of its file in the program folder.
class TextTable : public RecordTable {
    Q_OBJECT
public:
    TextTable(QString name, QList<TextColumn> columns, int sortColumn = -1);

    const QString& Name() const { return name_; }
    const QList<TextColumn>& Columns() const { return columns_; }
    int ColumnIndex(const QString& name) const;  // letter case ignored; -1 when absent

    // A closed table is empty and ignores the record actions.
    bool IsOpen() const { return open_; }
    void Open();
    void Close();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int CurrentRow() const { return current_; }
    void SetCurrentRow(int row);
    QString Value(int row, int column) const;
    QString Value(int row, const QString& column) const { return Value(row, ColumnIndex(column)); }
    const QList<QStringList>& Rows() const { return rows_; }
    // Replaces every row (a file load); the first row becomes current.
    void ReplaceRows(QList<QStringList> rows);
    // Stores new rows as one change (one afterChange); the table must be browsing.
    void AddRows(const QList<QStringList>& rows);
    // Grows each time the stored rows change, so indexes know when to rebuild.
    quint64 Generation() const { return generation_; }

    // RecordTable
    TableState State() const override;
    bool HasRecords() const override { return !rows_.isEmpty(); }
    void Append() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;
    QString DescribeCurrent() const override;
    // Puts the current row in edit (nothing when already editing or empty).
    void Edit();
    // The row in edit: RowCount() while inserting, the current row while editing, -1 otherwise.
    int EditRow() const;
    // The row in edit: its value of a column, and setting it.
    QString EditValue(const QString& column) const;
    void SetEditValue(const QString& column, const QString& value);

    // The owner's hooks, not notifications: each may throw, which ends the
    // action (a signal must not carry an exception).
    // May refuse a post by throwing; the row stays in edit.
    std::function<void(const TextTable&)> beforePost;
    // After a post or a delete has changed the stored rows (the file is saved here).
    std::function<void(const TextTable&)> afterChange;

Q_SIGNALS:
    // After anything a grid shows has changed: rows, the row in edit, opening and closing.
    void viewChanged();

private:
    QStringList Fitted(QStringList row) const;
    void Store(int row, QStringList values);
    bool SortsBefore(const QStringList& a, const QStringList& b) const;
    void Changed();

    QString name_;
    QList<TextColumn> columns_;
    int sortColumn_;
    bool open_ = false;
    QList<QStringList> rows_;
    int current_ = -1;
    TableState editing_ = TableState::Browse;  // Browse, Edit or Insert
    QStringList buffer_;
    quint64 generation_ = 0;
};

}  // namespace tarvolaqb

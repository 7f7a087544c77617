#pragma once

#include <QAbstractTableModel>
#include <QSet>

namespace tarvolaqb {
class TextTable;

// A mapping or lookup grid's rows: the table's stored rows, with the row in
// edit shown from its edit buffer (a row being added shows after the last
// row), headed by the column labels (the name where a column has none).
// Typing into a cell puts the row into edit; nothing is stored until it is
// posted. The table must outlive the model.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(TextTable& table, QObject* parent = nullptr);

    TextTable& Table() const { return table_; }
    // Columns the user may type into; the others are read-only.
    void SetTypingAllowed(int column, bool allowed);
    // Columns whose cells can never be focused (reference-only values).
    void SetReferenceOnly(int column);
    bool IsReferenceOnly(int column) const { return referenceOnly_.contains(column); }
    // The grid row that the table's current row (or the row being added) is shown on.
    int CurrentGridRow() const;
    // Redraws the grid after the table changed.
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool IsEditRow(int row) const;

    TextTable& table_;
    QSet<int> typing_;
    QSet<int> referenceOnly_;
    bool settingData_ = false;
};

}  // namespace tarvolaqb

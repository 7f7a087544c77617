/*
 * Shows a TextTable in a Qt item view. Stored rows come from Value, while the row that EditRow
 * names comes from the edit buffer, so pending changes appear before they are posted. During an
 * insert the model reports one row more than the table holds, and that extra last row is the
 * insert buffer. Cell edits go through setData into SetEditValue.
 */
#include "settings/TextTableModel.h"

namespace tarvolaqb {

TextTableModel::TextTableModel(TextTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), editable_(table.Columns().size(), false) {
    table_.viewChanged = [this] {
        beginResetModel();
        endResetModel();
    };
}

TextTableModel::~TextTableModel() {
    table_.viewChanged = nullptr;
}

// Columns start read-only; out-of-range columns are ignored.
void TextTableModel::SetColumnEditable(int column, bool editable) {
    if (column >= 0 && column < editable_.size()) editable_[column] = editable;
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return table_.RowCount() + (table_.State() == TableState::Insert ? 1 : 0);
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.Columns().size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (index.row() == table_.EditRow()) return table_.EditValue(table_.Columns()[index.column()].name);
    return table_.Value(index.row(), index.column());
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    const TextColumn& column = table_.Columns()[section];
    return column.label.isEmpty() ? column.name : column.label;
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable_.value(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TextTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !editable_.value(index.column())) return false;
    const int editRow = table_.EditRow();
    if (editRow >= 0 && editRow != index.row()) return false;  // one row in edit at a time
    // With no row in edit, the edited cell's row becomes current, so SetEditValue puts that row in
    // edit.
    if (editRow < 0) table_.SetCurrentRow(index.row());
    table_.SetEditValue(table_.Columns()[index.column()].name, value.toString());
    // True only when that row is now in edit; a closed table stays out of edit, so the edit is
    // refused.
    return table_.EditRow() == index.row();
}

}  // namespace tarvolaqb

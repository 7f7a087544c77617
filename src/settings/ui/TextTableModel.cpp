/*
 * Shows a TextTable as a Qt table model. Stored rows are read through Value by column index. The
 * row in Insert or Edit is read from the edit buffer through EditValue by column name, and an
 * inserting table gets one extra grid row after its stored rows. Any stateChanged or viewChanged
 * from the table resets the whole model, except while setData is writing a cell. During that write
 * the settingData_ flag suppresses the reset, and setData reports only that one cell through
 * dataChanged.
 */
#include "settings/ui/TextTableModel.h"

#include <QScopedValueRollback>

#include "settings/TextTable.h"

namespace tarvolaqb {

TextTableModel::TextTableModel(TextTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    // A cell being typed into signals its own change.
    const auto refresh = [this] {
        // While setData writes, the table's own signal is ignored here. Otherwise it would reset
        // the whole model under the cell still being typed into.
        if (!settingData_) Refresh();
    };
    connect(&table_, &RecordTable::stateChanged, this, refresh);
    connect(&table_, &TextTable::viewChanged, this, refresh);
}

void TextTableModel::SetTypingAllowed(int column, bool allowed) {
    if (allowed)
        typing_.insert(column);
    else
        typing_.remove(column);
}

void TextTableModel::SetReferenceOnly(int column) {
    referenceOnly_.insert(column);
}

int TextTableModel::CurrentGridRow() const {
    // With 5 stored rows and Insert, this answers 5, the extra grid row after the last stored one.
    if (table_.State() == TableState::Insert) return table_.RowCount();
    return table_.CurrentRow();
}

void TextTableModel::Refresh() {
    // An empty reset makes every view query counts and cells again; the model keeps no copy of the
    // table's data.
    beginResetModel();
    endResetModel();
}

bool TextTableModel::IsEditRow(int row) const {
    const TableState state = table_.State();
    // Only in Insert (the appended row) or Edit (the current row) is a grid row read from the edit
    // buffer; in any other state none is.
    if (state == TableState::Insert) return row == table_.RowCount();
    return state == TableState::Edit && row == table_.CurrentRow();
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // For example, 3 stored rows while inserting give 4 grid rows.
    return table_.RowCount() + (table_.State() == TableState::Insert ? 1 : 0);
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.Columns().size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (IsEditRow(index.row())) return table_.EditValue(table_.Columns().at(index.column()).name);
    return table_.Value(index.row(), index.column());
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= table_.Columns().size()) return {};
    const TextColumn& column = table_.Columns().at(section);
    return column.label.isEmpty() ? column.name : column.label;
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // A reference-only column is enabled but neither selectable nor editable, even if typing was
    // also allowed for it.
    if (referenceOnly_.contains(index.column())) return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (typing_.contains(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TextTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const TableState state = table_.State();
    if (state == TableState::Inactive) return false;
    // Only the row in edit takes typing; another row must be saved or cancelled first.
    if (state != TableState::Browse && !IsEditRow(index.row())) return false;
    // In Browse, any row may be typed into; it is made current first, so the value is written
    // against that row.
    if (state == TableState::Browse) table_.SetCurrentRow(index.row());
    const QString column = table_.Columns().at(index.column()).name;
    // Unchanged text reports success without calling SetEditValue.
    if (data(index, Qt::EditRole).toString() == value.toString()) return true;
    {
        // The rollback clears the flag again even if SetEditValue throws.
        const QScopedValueRollback settingData(settingData_, true);
        table_.SetEditValue(column, value.toString());
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

}  // namespace tarvolaqb

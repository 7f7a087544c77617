/*
 * Presents a MemTable to Qt views as a flat table, reading counts and cells straight from the
 * table by row. Any change the table reports resets the whole model, since the subscription
 * callback receives no detail about what changed. The subscription is dropped in the destructor.
 */
#include "store/MemTableModel.h"

namespace tarvolaqb {

MemTableModel::MemTableModel(MemTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    subscription_ = table_.Subscribe([this] {
        beginResetModel();
        endResetModel();
    });
}

MemTableModel::~MemTableModel() { table_.Unsubscribe(subscription_); }

int MemTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.RecordCount();
}

int MemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.ColumnCount();
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    // The RecId role is answered before the role filter below.
    if (role == RecIdRole) return table_.RecIdAt(index.row());
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return table_.ValueAt(index.row(), index.column());
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= table_.ColumnCount()) return {};
    return table_.Column(section).name;
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
    // Each cell edit is a full move, edit and post on the table.
    table_.MoveTo(index.row());
    table_.Edit();
    table_.SetValue(index.column(), value);
    table_.Post();
    return true;
}

}  // namespace tarvolaqb

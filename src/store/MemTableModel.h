#pragma once

#include <QAbstractTableModel>

#include "store/MemTable.h"

namespace tarvolaqb {

// A table model over a memory table for the grids: one row per record, one
// column per table column, headed by the column name. Edits go through the
// table's edit and post, so a sorted table moves the record to its place.
// The table must outlive the model.
class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role under which data() gives a row's RecId.
    static constexpr int RecIdRole = Qt::UserRole + 1;

    explicit MemTableModel(MemTable& table, QObject* parent = nullptr);
    ~MemTableModel() override;

    MemTable& Table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    MemTable& table_;
    int subscription_;
};

}  // namespace tarvolaqb

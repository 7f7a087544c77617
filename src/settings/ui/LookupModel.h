/*
 * Declares a read-only table model over pick-list data, with a column set fixed at construction.
 */
#pragma once

#include <QAbstractTableModel>

#include "settings/ui/LookupColumns.h"
#include "settings/ui/LookupData.h"

namespace tarvolaqb {

// The read-only rows of a pick list, one model column per grid column.
class LookupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns are taken by value and cannot be changed afterwards.
    LookupModel(const LookupData& data, QList<LookupColumn> columns, QObject* parent = nullptr);

    const QList<LookupColumn>& Columns() const { return columns_; }
    const LookupData& Data() const { return data_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Held by reference, so the LookupData must outlive the model.
    const LookupData& data_;
    QList<LookupColumn> columns_;
};

}  // namespace tarvolaqb

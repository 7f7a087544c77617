#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "settings/TextTable.h"

namespace tarvolaqb {

// A table model over a mapping or lookup table for the grids: the stored rows,
// the row in edit showing its pending values (a row being added shows last),
// headed by the column labels. A cell edit puts the row in edit and waits for
// Save or Cancel; columns are read-only unless made editable. The table must
// outlive the model.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(TextTable& table, QObject* parent = nullptr);
    ~TextTableModel() override;

    TextTable& Table() const { return table_; }
    void SetColumnEditable(int column, bool editable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    TextTable& table_;
    QList<bool> editable_;
};

}  // namespace tarvolaqb

#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>
#include <array>

#include "core/UserInterface.h"

namespace tarvolaqb {

// The rows of the progress grid: one per module of every batch of the run.
class ProgressGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Clear();
    void AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions);
    void SetCell(int row, ProgressColumn column, const QVariant& value);
    QVariant Cell(int row, ProgressColumn column) const;

    static int InitialWidth(int column);

private:
    using Row = std::array<QVariant, kProgressColumnCount>;
    QList<Row> rows_;
};

}  // namespace tarvolaqb

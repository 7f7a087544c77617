#include "app/ProgressGridModel.h"

#include <QBrush>
#include <QColor>

namespace tarvolaqb {
namespace {

struct ColumnInfo {
    const char* caption;
    int width;
};

constexpr std::array<ColumnInfo, kProgressColumnCount> kColumns = {{
    {"Module", 132},
    {"Progress", 153},
    {"Records Processed", 105},
    {"Error Count", 63},
    {"Last Error", 258},
    {"Processed", 61},
    {"Batch No", 57},
    {"Error List", 176},
}};

}  // namespace

int ProgressGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

int ProgressGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kProgressColumnCount;
}

QVariant ProgressGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const QVariant& value = rows_[index.row()][index.column()];
    const auto column = static_cast<ProgressColumn>(index.column());
    if (column == ProgressColumn::Complete) {
        if (role == Qt::CheckStateRole) return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        if (column == ProgressColumn::ErrorList && role == Qt::DisplayRole)
            return value.toString().replace(QLatin1Char('\n'), QLatin1String("; "));
        return value;
    }
    if (role == Qt::ForegroundRole && column == ProgressColumn::ErrorCount && value.toInt() > 0)
        return QBrush(QColor(176, 0, 32));
    return {};
}

QVariant ProgressGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kProgressColumnCount)
        return {};
    return QString::fromLatin1(kColumns[section].caption);
}

int ProgressGridModel::InitialWidth(int column) { return kColumns.at(column).width; }

void ProgressGridModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ProgressGridModel::AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) {
    if (moduleCaptions.isEmpty()) return;
    beginInsertRows({}, rows_.size(), rows_.size() + moduleCaptions.size() - 1);
    for (const QString& caption : moduleCaptions) {
        Row row;
        row[static_cast<int>(ProgressColumn::TableName)] = caption;
        row[static_cast<int>(ProgressColumn::BatchNo)] = batchNo;
        rows_.append(row);
    }
    endInsertRows();
}

void ProgressGridModel::SetCell(int row, ProgressColumn column, const QVariant& value) {
    if (row < 0 || row >= rows_.size()) return;
    rows_[row][static_cast<int>(column)] = value;
    const QModelIndex cell = index(row, static_cast<int>(column));
    Q_EMIT dataChanged(cell, cell);
}

QVariant ProgressGridModel::Cell(int row, ProgressColumn column) const {
    if (row < 0 || row >= rows_.size()) return {};
    return rows_[row][static_cast<int>(column)];
}

}  // namespace tarvolaqb

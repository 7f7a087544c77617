#include "app/ProgressGridModel.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

#include "engine/PostingFlows.h"
#include "engine/PreflightStep.h"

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

const QString kLastErrorPrefix = QStringLiteral("Last Error: ");
const QColor kRejectedText(176, 0, 32);
const QColor kHarmlessText(96, 96, 96);
const QColor kFailedBatchBackground(253, 231, 233);

}  // namespace

int ProgressGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.size();
}

int ProgressGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kProgressColumnCount;
}

QVariant ProgressGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_[index.row()];
    const auto column = static_cast<ProgressColumn>(index.column());
    const QString batchNo = row.cells[static_cast<int>(ProgressColumn::BatchNo)].toString();
    switch (role) {
        case Qt::CheckStateRole:
            if (column != ProgressColumn::Complete) return {};
            // A module with rejections is done, but not cleanly: no plain tick.
            if (!row.cells[index.column()].toBool()) return Qt::Unchecked;
            return row.rejected > 0 ? Qt::PartiallyChecked : Qt::Checked;
        case Qt::DisplayRole:
            return Display(row, index.row(), column);
        case Qt::ToolTipRole:
            return ToolTip(row, index.row(), column);
        case Qt::ForegroundRole:
            return Foreground(row, column);
        case Qt::BackgroundRole:
            if (BatchFailed(batchNo)) return QBrush(kFailedBatchBackground);
            return {};
        default:
            return {};
    }
}

QVariant ProgressGridModel::Display(const Row& row, int index, ProgressColumn column) const {
    const QVariant& value = row.cells[static_cast<int>(column)];
    switch (column) {
        case ProgressColumn::Complete:
            return {};
        case ProgressColumn::ErrorList: {
            const QString reason = EmptyModuleReason(index);
            if (!reason.isEmpty()) return reason;
            return value.toString().trimmed().replace(QLatin1Char('\n'), QLatin1String("; "));
        }
        default:
            return value;
    }
}

// The marks of the grid in words, and the whole Error List.
QVariant ProgressGridModel::ToolTip(const Row& row, int index, ProgressColumn column) const {
    const QVariant& value = row.cells[static_cast<int>(column)];
    switch (column) {
        case ProgressColumn::Complete:
            if (row.rejected > 0) return tr("%n rejected", nullptr, row.rejected);
            return {};
        case ProgressColumn::BatchNo:
            if (BatchFailed(value.toString()))
                return QStringLiteral("Batch No %1 failed").arg(value.toString());
            return value;
        case ProgressColumn::ErrorList:
            if (const QString reason = EmptyModuleReason(index); !reason.isEmpty()) return reason;
            return value.toString().trimmed();
        default:
            return value;
    }
}

QVariant ProgressGridModel::Foreground(const Row& row, ProgressColumn column) const {
    switch (column) {
        case ProgressColumn::ErrorCount:
        case ProgressColumn::ErrorList:
        case ProgressColumn::Complete:
            if (row.rejected > 0) return QBrush(kRejectedText);
            if (row.existing > 0 || column == ProgressColumn::ErrorList) return QBrush(kHarmlessText);
            return {};
        case ProgressColumn::BatchNo:
            if (BatchFailed(row.cells[static_cast<int>(column)].toString())) return QBrush(kRejectedText);
            return {};
        default:
            return {};
    }
}

QVariant ProgressGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kProgressColumnCount)
        return {};
    return QString::fromLatin1(kColumns[section].caption);
}

int ProgressGridModel::InitialWidth(int column) {
    return kColumns.at(column).width;
}

void ProgressGridModel::Clear() {
    beginResetModel();
    rows_.clear();
    batches_.clear();
    endResetModel();
}

void ProgressGridModel::AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) {
    // A batch's pre-flight row and its module rows come in two calls.
    if (!batches_.contains(batchNo)) batches_.append(batchNo);
    if (moduleCaptions.isEmpty()) return;
    beginInsertRows({}, rows_.size(), rows_.size() + moduleCaptions.size() - 1);
    for (const QString& caption : moduleCaptions) {
        Row row;
        row.cells[static_cast<int>(ProgressColumn::TableName)] = caption;
        row.cells[static_cast<int>(ProgressColumn::BatchNo)] = batchNo;
        rows_.append(row);
    }
    endInsertRows();
}

void ProgressGridModel::SetCell(int row, ProgressColumn column, const QVariant& value) {
    if (row < 0 || row >= rows_.size()) return;
    Row& target = rows_[row];
    target.cells[static_cast<int>(column)] = value;
    // The run writes the Last Error once per recorded error. A rejection
    // marks its module and every row of its batch.
    if (column == ProgressColumn::LastError) {
        const QString error = value.toString().mid(kLastErrorPrefix.size());
        // The pre-flight row's errors are findings: nothing of the batch was refused for them.
        if (target.cells[static_cast<int>(ProgressColumn::TableName)] ==
            PreflightMessages::kProgressCaption) {
            Q_EMIT dataChanged(index(row, 0), index(row, kProgressColumnCount - 1));
            return;
        }
        if (error.compare(kRecordExists, Qt::CaseInsensitive) == 0)
            ++target.existing;
        else
            ++target.rejected;
        Q_EMIT dataChanged(index(0, 0), index(rows_.size() - 1, kProgressColumnCount - 1));
        return;
    }
    Q_EMIT dataChanged(index(row, 0), index(row, kProgressColumnCount - 1));
}

QVariant ProgressGridModel::Cell(int row, ProgressColumn column) const {
    if (row < 0 || row >= rows_.size()) return {};
    return rows_[row].cells[static_cast<int>(column)];
}

int ProgressGridModel::RejectedCount(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].rejected : 0;
}

bool ProgressGridModel::BatchFailed(const QString& batchNo) const {
    for (const Row& row : rows_)
        if (row.rejected > 0 && row.cells[static_cast<int>(ProgressColumn::BatchNo)].toString() == batchNo)
            return true;
    return false;
}

QStringList ProgressGridModel::FailedBatches() const {
    QStringList failed;
    for (const QString& batchNo : batches_)
        if (!failed.contains(batchNo) && BatchFailed(batchNo)) failed.append(batchNo);
    return failed;
}

QString ProgressGridModel::EmptyModuleReason(int row) const {
    if (row < 0 || row >= rows_.size()) return {};
    const Row& r = rows_[row];
    if (r.cells[static_cast<int>(ProgressColumn::TableName)] == PreflightMessages::kProgressCaption)
        return {};
    const bool finished = r.cells[static_cast<int>(ProgressColumn::Complete)].toBool();
    if (!finished || r.cells[static_cast<int>(ProgressColumn::RecordsProcessed)].toInt() != 0) return {};
    if (r.rejected > 0 || r.existing > 0 || !cutover_.isValid()) return {};
    return tr("Nothing to post: every record is dated before the cutover (%1)")
        .arg(QLocale().toString(cutover_, QLocale::ShortFormat));
}

}  // namespace tarvolaqb

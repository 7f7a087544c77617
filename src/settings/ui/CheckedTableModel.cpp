#include "settings/ui/CheckedTableModel.h"

#include <QColor>

#include "settings/TextTable.h"

namespace tarvolaqb {

void CheckedTableModel::SetRowProblems(QHash<int, QString> problems) {
    problems_ = std::move(problems);
    checkedGeneration_ = Table().Generation();
    Refresh();
}

QString CheckedTableModel::RowProblem(int row) const {
    if (Table().Generation() != checkedGeneration_) return {};
    return problems_.value(row);
}

QVariant CheckedTableModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole || role == Qt::ToolTipRole) {
        const QString problem = index.isValid() ? RowProblem(index.row()) : QString();
        if (!problem.isEmpty())
            return role == Qt::ToolTipRole ? QVariant(problem) : QVariant(QColor(255, 214, 214));
    }
    return TextTableModel::data(index, role);
}

}  // namespace tarvolaqb

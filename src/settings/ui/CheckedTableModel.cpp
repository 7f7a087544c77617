/*
 * Marks arrive from a check as row indexes but are kept by the rows' values. They are turned back
 * into per-row reasons whenever the table's generation differs from the one last seen, so rows
 * with identical values share a mark.
 */
#include "settings/ui/CheckedTableModel.h"

#include <QColor>
#include <algorithm>

#include "settings/TextTable.h"

namespace tarvolaqb {

void CheckedTableModel::SetRowProblems(const QHash<int, QString>& problems) {
    problems_.clear();
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
        if (it.key() >= 0 && it.key() < Table().RowCount())
            problems_.insert(Table().Rows()[it.key()], it.value());
    // The all-ones generation forces Reasons to rebuild on its next call.
    reasonsGeneration_ = ~quint64(0);
    Refresh();
}

const QStringList& CheckedTableModel::Reasons() const {
    if (reasonsGeneration_ != Table().Generation()) {
        reasons_.clear();
        // A row whose values changed after the check no longer matches a key and gets an empty
        // reason.
        for (const QStringList& row : Table().Rows()) reasons_.append(problems_.value(row));
        reasonsGeneration_ = Table().Generation();
    }
    return reasons_;
}

QString CheckedTableModel::RowProblem(int row) const {
    return Reasons().value(row);
}

int CheckedTableModel::MarkedRowCount() const {
    const QStringList& reasons = Reasons();
    return static_cast<int>(std::count_if(reasons.cbegin(), reasons.cend(),
                                          [](const QString& reason) { return !reason.isEmpty(); }));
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

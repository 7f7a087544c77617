#pragma once

#include <QHash>
#include <QStringList>

#include "settings/ui/TextTableModel.h"

namespace tarvolaqb {

// A mapping grid's model that also shows the rows "Check against Reckon"
// found wanting: tinted, with the reason as their tool tip. A mark belongs to
// the row's values as they were checked: it follows the row when others are
// added or removed, and goes once the row itself is changed and saved.
class CheckedTableModel : public TextTableModel {
    Q_OBJECT
public:
    using TextTableModel::TextTableModel;

    // Row -> reason; replaces the marks of the last check.
    void SetRowProblems(const QHash<int, QString>& problems);
    // The reason a row is marked; empty when it is not.
    QString RowProblem(int row) const;
    // How many rows are marked now.
    int MarkedRowCount() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The reasons of the stored rows, worked out again when the rows change.
    const QStringList& Reasons() const;

    QHash<QStringList, QString> problems_;  // the checked row's values -> reason
    mutable QStringList reasons_;
    mutable quint64 reasonsGeneration_ = ~quint64(0);
};

}  // namespace tarvolaqb

#pragma once

#include <QHash>

#include "settings/ui/TextTableModel.h"

namespace tarvolaqb {

// A mapping grid's model that also shows the rows "Check against Reckon"
// found wanting: tinted, with the reason as their tool tip. The marks hold
// only while the table is as it was checked; any change to its rows clears
// them (the row numbers would no longer match).
class CheckedTableModel : public TextTableModel {
    Q_OBJECT
public:
    using TextTableModel::TextTableModel;

    // Row -> reason; replaces the marks of the last check.
    void SetRowProblems(QHash<int, QString> problems);
    // The reason a row is marked; empty when it is not.
    QString RowProblem(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QHash<int, QString> problems_;
    quint64 checkedGeneration_ = 0;
};

}  // namespace tarvolaqb

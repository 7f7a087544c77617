#pragma once

#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace tarvolaqb {

// Draws a small button at the right of every cell of a column (a pick list,
// a pop-up) and reports a click on it.
class PickButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    static QRect ButtonRect(const QRect& cell);

Q_SIGNALS:
    void buttonClicked(const QModelIndex& index);
};

// A mapping grid: rows only, no sorting or filtering, typing searches the
// focused column, and the pick-list columns open their list from the cell
// button or F3.
class MappingGrid : public QTableView {
    Q_OBJECT
public:
    explicit MappingGrid(QWidget* parent = nullptr);

    // A column whose cells have a pick list, and what opens it.
    void SetPickList(int column, std::function<void()> pick);
    // Opens the pick list of a cell, making its row current first.
    void OpenPickList(const QModelIndex& index);

    // Called before a pick list opens on a row, so the row can become current;
    // false keeps the list closed.
    std::function<bool(int row)> rowChosen;
    // The row the grid may not leave (the row being edited or added), or -1.
    // While there is one, clicks and keys elsewhere leave the highlight on it,
    // so the grid never shows one row while the table acts on another.
    std::function<int()> lockedRow;

    void setModel(QAbstractItemModel* model) override;
    using QTableView::edit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    QHash<int, std::function<void()>> picks_;
};

}  // namespace tarvolaqb

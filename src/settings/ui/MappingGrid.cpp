/*
 * Provides the mapping grid: a table view with single-cell selection, a "..." pick button on
 * chosen columns, and a row lock. While the owner's lockedRow callback names a row, both selection
 * and editing refuse any other row. A pick list opens from the button or from F3. Its rowChosen
 * callback may veto the pick before the column's pick function runs.
 */
#include "settings/ui/MappingGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarvolaqb {

QRect PickButtonDelegate::ButtonRect(const QRect& cell) {
    // The button is 18 pixels wide at the cell's right edge, or as wide as the cell if that is
    // narrower. A cell spanning x 0 to 99 gets a button from x 82, 17 wide, inset one pixel top
    // and bottom.
    const int width = std::min(18, cell.width());
    return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
}

void PickButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The cell's text is painted first, then the button over its right end.
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool PickButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left-button release inside the button is consumed; any other event gets the usual
        // editing handling.
        if (mouse->button() == Qt::LeftButton &&
            ButtonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT buttonClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

namespace {

// Keeps the current cell and the selection on the locked row while there is one.
class RowLockSelectionModel : public QItemSelectionModel {
public:
    RowLockSelectionModel(QAbstractItemModel* model, MappingGrid* grid)
        : QItemSelectionModel(model, grid), grid_(grid) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        const int locked = LockedRow();
        // Moving to another row is refused with a beep; an invalid index, which clears the current
        // cell, still passes.
        if (locked >= 0 && index.isValid() && index.row() != locked) {
            QApplication::beep();
            return;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        const int locked = LockedRow();
        if (locked >= 0) {
            // The whole selection is dropped if any range reaches outside the locked row.
            for (const QItemSelectionRange& range : selection)
                if (range.top() != locked || range.bottom() != locked) return;
        }
        QItemSelectionModel::select(selection, command);
    }

private:
    int LockedRow() const { return grid_->lockedRow ? grid_->lockedRow() : -1; }

    MappingGrid* grid_;
};

}  // namespace

MappingGrid::MappingGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Typing searches the focused column; F2 or a double click types into a cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsMovable(false);
}

void MappingGrid::setModel(QAbstractItemModel* model) {
    QItemSelectionModel* previous = selectionModel();
    QTableView::setModel(model);
    QItemSelectionModel* made = selectionModel();
    // QTableView::setModel makes a plain selection model, which is replaced by the row-locking one
    // and then deleted, unless setModel made none and the previous one is still in place.
    setSelectionModel(new RowLockSelectionModel(model, this));
    if (made != previous) delete made;
}

void MappingGrid::SetPickList(int column, std::function<void()> pick) {
    picks_.insert(column, std::move(pick));
    // Each call installs a new delegate, owned by the grid, for the column.
    auto* delegate = new PickButtonDelegate(this);
    connect(delegate, &PickButtonDelegate::buttonClicked, this, &MappingGrid::OpenPickList);
    setItemDelegateForColumn(column, delegate);
}

void MappingGrid::OpenPickList(const QModelIndex& index) {
    const auto pick = picks_.find(index.column());
    if (!index.isValid() || pick == picks_.end()) return;
    setCurrentIndex(index);
    // rowChosen can veto the pick for that row; without the callback every row may pick.
    if (rowChosen && !rowChosen(index.row())) return;
    (*pick)();
}

void MappingGrid::keyPressEvent(QKeyEvent* event) {
    // Only a plain F3 opens the pick list, for the current cell; other keys keep the table view's
    // handling.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        OpenPickList(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool MappingGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Typing goes only into the row being edited; another row must be saved or cancelled first.
    const int locked = lockedRow ? lockedRow() : -1;
    if (locked >= 0 && index.isValid() && index.row() != locked) return false;
    return QTableView::edit(index, trigger, event);
}

}  // namespace tarvolaqb

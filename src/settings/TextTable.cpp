/*
 * Keeps a text table's rows in memory and runs the record actions on them. Append or Edit fills a
 * buffer and SetEditValue changes it. Post passes the buffer through Store, which writes the row,
 * moves it into sort order and makes it current; Cancel drops it. Every change to the stored rows
 * goes through Changed, which moves Generation on. The afterChange hook follows posts, deletes and
 * AddRows, but not a load through ReplaceRows.
 */
#include "settings/TextTable.h"

#include <algorithm>

namespace tarvolaqb {

TextTable::TextTable(QString name, QList<TextColumn> columns, int sortColumn)
    : name_(std::move(name)), columns_(std::move(columns)), sortColumn_(sortColumn) {}

int TextTable::ColumnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TextTable::Open() {
    if (open_) return;
    open_ = true;
    Q_EMIT stateChanged();
}

// Closing drops the rows and any pending edit without calling afterChange.
void TextTable::Close() {
    open_ = false;
    rows_.clear();
    current_ = -1;
    editing_ = TableState::Browse;
    buffer_.clear();
    Changed();
    Q_EMIT viewChanged();
    Q_EMIT stateChanged();
}

void TextTable::SetCurrentRow(int row) {
    if (row >= 0 && row < rows_.size()) current_ = row;
}

QString TextTable::Value(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size()) return {};
    return rows_[row][column];
}

void TextTable::ReplaceRows(QList<QStringList> rows) {
    rows_.clear();
    rows_.reserve(rows.size());
    for (QStringList& row : rows) rows_.append(Fitted(std::move(row)));
    // A stable sort keeps rows with equal keys in file order.
    if (sortColumn_ >= 0) {
        std::stable_sort(rows_.begin(), rows_.end(),
                         [this](const QStringList& a, const QStringList& b) { return SortsBefore(a, b); });
    }
    current_ = rows_.isEmpty() ? -1 : 0;
    editing_ = TableState::Browse;
    Changed();
    Q_EMIT viewChanged();
    Q_EMIT stateChanged();
}

void TextTable::AddRows(const QList<QStringList>& rows) {
    if (State() != TableState::Browse || rows.isEmpty()) return;
    for (const QStringList& row : rows) Store(-1, Fitted(row));
    Q_EMIT stateChanged();
    Q_EMIT viewChanged();
    if (afterChange) afterChange(*this);
}

TableState TextTable::State() const {
    return open_ ? editing_ : TableState::Inactive;
}

void TextTable::Append() {
    if (State() != TableState::Browse) return;
    // The new row starts as empty values and is not stored until Post; EditRow reports it as the
    // row after the last.
    buffer_ = QStringList(columns_.size(), QString());
    editing_ = TableState::Insert;
    Q_EMIT viewChanged();
    Q_EMIT stateChanged();
}

void TextTable::Edit() {
    if (State() != TableState::Browse || current_ < 0) return;
    buffer_ = rows_[current_];
    editing_ = TableState::Edit;
    Q_EMIT stateChanged();
}

QString TextTable::EditValue(const QString& column) const {
    const int index = ColumnIndex(column);
    return (editing_ == TableState::Browse || index < 0) ? QString() : buffer_[index];
}

void TextTable::SetEditValue(const QString& column, const QString& value) {
    const int index = ColumnIndex(column);
    if (index < 0) return;
    // A first change in browse state starts an edit of the current row; with no current row, Edit
    // does nothing and the value is dropped.
    if (State() == TableState::Browse) Edit();
    if (editing_ == TableState::Browse) return;
    // The value is cut to the column's width, so "Travelling" in a width-6 column becomes
    // "Travel".
    buffer_[index] = value.left(columns_[index].width);
    Q_EMIT viewChanged();
}

void TextTable::Post() {
    const TableState state = State();
    if (state != TableState::Edit && state != TableState::Insert) return;
    // beforePost runs before anything changes, so a throw leaves the buffer and the edit state as
    // they were.
    if (beforePost) beforePost(*this);
    Store(state == TableState::Insert ? -1 : current_, Fitted(buffer_));
    editing_ = TableState::Browse;
    buffer_.clear();
    Q_EMIT stateChanged();
    Q_EMIT viewChanged();
    if (afterChange) afterChange(*this);
}

void TextTable::Cancel() {
    if (editing_ == TableState::Browse) return;
    editing_ = TableState::Browse;
    buffer_.clear();
    Q_EMIT viewChanged();
    Q_EMIT stateChanged();
}

void TextTable::Delete() {
    if (State() == TableState::Inactive || rows_.isEmpty()) return;
    if (editing_ != TableState::Browse) Cancel();
    rows_.removeAt(current_);
    // The row after the removed one becomes current, or else the new last row: removing the third
    // of three rows leaves current 1, and removing the only row leaves -1.
    current_ = std::min(current_, static_cast<int>(rows_.size()) - 1);
    Changed();
    Q_EMIT stateChanged();
    Q_EMIT viewChanged();
    if (afterChange) afterChange(*this);
}

QStringList TextTable::Fitted(QStringList row) const {
    // Short rows are padded with empty values and extra values are dropped, before each value is
    // cut to its width.
    row.resize(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) row[i] = row[i].left(columns_[i].width);
    return row;
}

// Puts the values at `row` (-1: a new row) and, in a sorted table, moves the
// row to its place; the stored row becomes current.
void TextTable::Store(int row, QStringList values) {
    if (row < 0) {
        rows_.append(std::move(values));
        row = static_cast<int>(rows_.size()) - 1;
    } else {
        rows_[row] = std::move(values);
    }
    if (sortColumn_ >= 0) {
        // The row is taken out and put back after the last row whose key does not sort after it.
        // With keys A, C and a new B appended at 2, upper_bound finds 1, so B becomes row 1 and is
        // made current.
        QStringList moved = rows_.takeAt(row);
        const auto place = std::upper_bound(
            rows_.begin(), rows_.end(), moved,
            [this](const QStringList& a, const QStringList& b) { return SortsBefore(a, b); });
        row = static_cast<int>(place - rows_.begin());
        rows_.insert(row, std::move(moved));
    }
    current_ = row;
    Changed();
}

bool TextTable::SortsBefore(const QStringList& a, const QStringList& b) const {
    return a[sortColumn_].compare(b[sortColumn_], Qt::CaseInsensitive) < 0;
}

void TextTable::Changed() {
    ++generation_;
}

int TextTable::EditRow() const {
    if (State() == TableState::Insert) return RowCount();
    return State() == TableState::Edit ? current_ : -1;
}

// A mapping row as the page shows it: "Tarvola Code 6100, Reckon Code
// "Travel Expenses"" (the first two columns, by their captions).
QString TextTable::DescribeCurrent() const {
    if (current_ < 0 || current_ >= RowCount()) return {};
    QStringList parts;
    // At most the first two columns are described; a column without a label uses its name, and its
    // value always stands in quotes.
    for (int column = 0; column < std::min<qsizetype>(2, columns_.size()); ++column) {
        const TextColumn& info = columns_.at(column);
        parts.append((info.label.isEmpty() ? info.name : info.label) + QStringLiteral(" \"") +
                     Value(current_, column) + QLatin1Char('"'));
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace tarvolaqb

/*
 * Keeps a table as a column list plus a vector of records, each holding a RecId and one optional
 * value per column. It runs the browse, edit and insert cycle with a single edit buffer. Append
 * and Edit fill the buffer, field writes reach it through EditableRecord, and Post moves it into
 * the records or back over the current one. Reads in Browse come from the record at current_.
 * RecIds come from a counter that only grows and that Clear does not reset, so no id is handed out
 * twice within one table.
 */
#include "store/MemTable.h"

#include <algorithm>

#include "core/Cp1252.h"
#include "core/LinkError.h"
#include "store/MemValueConvert.h"

namespace tarvolaqb {

namespace {
// Returned by reference when there is no current record, so it must outlive every call.
const MemValue kNull;
}

MemTable::MemTable(const std::vector<MemColumn>& columns) {
    for (const MemColumn& column : columns) AddColumn(column.name, column.type, column.size);
}

void MemTable::AddColumn(const QString& name, MemFieldType type, int size) {
    // The order matters: text gets its default size first, and the last step zeroes every non-text
    // size, so a non-text column ends with size 0 whatever was passed.
    if (EncodingOf(type) == MemEncoding::Text && size <= 0) size = 20;
    if (type == MemFieldType::Guid) size = 38;
    if (EncodingOf(type) != MemEncoding::Text) size = 0;
    columns_.push_back({name, type, size});
    // Every record and the edit buffer get a null value for the new column, keeping one value per
    // column everywhere.
    for (Record& record : records_) record.values.emplace_back();
    buffer_.values.emplace_back();
}

int MemTable::ColumnIndex(const QString& name) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int MemTable::ColumnIndexOrThrow(const QString& name) const {
    const int index = ColumnIndex(name);
    if (index < 0) throw LinkError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

void MemTable::Open() {
    open_ = true;
}

void MemTable::Close() {
    Clear();
    open_ = false;
}

void MemTable::Clear() {
    records_.clear();
    state_ = State::Browse;
    current_ = -1;
}

void MemTable::Append() {
    // A pending insert or edit is posted before a new record starts, not discarded.
    if (state_ != State::Browse) Post();
    buffer_ = Record{0, std::vector<MemValue>(columns_.size())};
    state_ = State::Insert;
}

void MemTable::Edit() {
    if (state_ != State::Browse) return;
    if (records_.empty()) {
        Append();
        return;
    }
    // Edits a copy, so Cancel leaves the stored record untouched.
    buffer_ = records_[current_];
    state_ = State::Edit;
}

void MemTable::Post() {
    if (state_ == State::Browse) return;
    if (state_ == State::Insert) {
        // An inserted record gets its RecId only here, and until then RecId() reports 0.
        buffer_.recId = nextRecId_++;
        records_.push_back(std::move(buffer_));
        current_ = RecordCount() - 1;
    } else {
        records_[current_] = std::move(buffer_);
    }
    state_ = State::Browse;
    buffer_ = Record{0, std::vector<MemValue>(columns_.size())};
}

void MemTable::Cancel() {
    state_ = State::Browse;
    buffer_ = Record{0, std::vector<MemValue>(columns_.size())};
}

void MemTable::Delete() {
    if (state_ == State::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (records_.empty()) return;
    records_.erase(records_.begin() + current_);
    // The cursor keeps its index, which now holds the next record, or moves to the last one. For
    // example, deleting row 2 of 3 leaves it on row 1, and deleting the only record gives -1.
    current_ = std::min(current_, RecordCount() - 1);
}

int MemTable::RecId() const {
    if (state_ == State::Insert) return 0;
    return current_ < 0 ? 0 : records_[current_].recId;
}

const MemValue& MemTable::Raw(int column) const {
    // While editing or inserting, reads see the unposted buffer rather than the stored record.
    if (state_ != State::Browse) return buffer_.values.at(column);
    if (current_ < 0) return kNull;
    return records_[current_].values.at(column);
}

QVariant MemTable::Value(int column) const {
    const MemValue& raw = Raw(column);
    return raw ? VariantOfMemValue(columns_.at(column).type, *raw) : QVariant();
}

QVariant MemTable::ValueAt(int row, int column) const {
    const MemValue& raw = RawAt(row, column);
    return raw ? VariantOfMemValue(columns_.at(column).type, *raw) : QVariant();
}

QString MemTable::AsString(const QString& column) const {
    const int index = ColumnIndexOrThrow(column);
    const MemValue& raw = Raw(index);
    if (!raw) return QString();
    // Blob bytes are decoded as Windows-1252 text directly, since their variant would be a byte
    // array.
    if (EncodingOf(columns_[index].type) == MemEncoding::Blob) return FromCp1252(*raw);
    return Value(index).toString();
}

QDate MemTable::AsDate(const QString& column) const {
    const QVariant value = Value(column);
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

QDateTime MemTable::AsDateTime(const QString& column) const {
    const QVariant value = Value(column);
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    return value.toDateTime();
}

QByteArray MemTable::AsBytes(const QString& column) const {
    const MemValue& raw = Raw(ColumnIndexOrThrow(column));
    return raw ? *raw : QByteArray();
}

MemTable::Record& MemTable::EditableRecord(int column) {
    if (state_ == State::Browse) throw LinkError(QStringLiteral("Dataset not in edit or insert mode"));
    // Both checks run before any write, so a failing write leaves the buffer unchanged.
    if (column < 0 || column >= ColumnCount()) throw LinkError(QStringLiteral("Field index out of range"));
    return buffer_;
}

void MemTable::SetValue(int column, const QVariant& value) {
    EditableRecord(column).values[column] = MemValueOfVariant(columns_[column], value);
}

void MemTable::SetBytes(const QString& column, const QByteArray& bytes) {
    SetValue(ColumnIndexOrThrow(column), QVariant(bytes));
}

void MemTable::SetRaw(int column, MemValue value) {
    EditableRecord(column).values[column] = std::move(value);
}

int MemTable::FindRecord(const QString& column, const QVariant& value, Qt::CaseSensitivity cs) const {
    const int index = ColumnIndexOrThrow(column);
    // The search value is put in stored form and cut to size like a write. Most comparisons are
    // therefore byte-for-byte, and a null search value finds the first null.
    const MemValue wanted = MemValueOfVariant(columns_[index], value);
    const bool text = EncodingOf(columns_[index].type) == MemEncoding::Text;
    for (int row = 0; row < RecordCount(); ++row) {
        const MemValue& have = records_[row].values[index];
        if (text && cs == Qt::CaseInsensitive && have && wanted) {
            // Only case-insensitive text with both sides non-null is compared as decoded strings.
            if (ValueAt(row, index).toString().compare(value.toString(), cs) == 0) return row;
        } else if (have == wanted) {
            return row;
        }
    }
    return -1;
}

void MemTable::AppendLoaded(std::vector<MemValue> values) {
    // Leaves the cursor alone; LoadFromBytes sets it after the last record.
    records_.push_back(Record{nextRecId_++, std::move(values)});
}

}  // namespace tarvolaqb

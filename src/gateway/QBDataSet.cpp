/*
 * Holds a query result as named, sized columns and rows with a cursor. Open replaces everything
 * and activates the set, and Close clears it. Every other access checks that the set is open and
 * throws LinkError if it is not.
 */
#include "gateway/QBDataSet.h"

#include <QStringList>

#include "core/LinkError.h"

namespace tarvolaqb {

void QBDataSet::Close() {
    active_ = false;
    fields_.clear();
    rows_.clear();
    current_ = 0;
}

void QBDataSet::Open(QList<FieldDef> fields, QList<Row> rows) {
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    current_ = 0;
    active_ = true;
}

void QBDataSet::CheckActive() const {
    if (!active_)
        throw LinkError(QStringLiteral("QBDataSet: Cannot perform this operation on a closed dataset"));
}

int QBDataSet::RecordCount() const {
    CheckActive();
    return static_cast<int>(rows_.size());
}

const QList<FieldDef>& QBDataSet::Fields() const {
    CheckActive();
    return fields_;
}

int QBDataSet::FieldIndex(const QString& name) const {
    CheckActive();
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant QBDataSet::FieldByName(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0) throw LinkError(QStringLiteral("QBDataSet: Field '%1' not found").arg(name));
    // Past the last row, an unknown name still throws, but a known one gives a null QVariant.
    if (current_ >= rows_.size()) return {};
    return rows_[current_].value(index);
}

void QBDataSet::First() {
    CheckActive();
    current_ = 0;
}

void QBDataSet::Next() {
    CheckActive();
    // The cursor stops one past the last row, which is where Eof reports true.
    if (current_ < rows_.size()) ++current_;
}

bool QBDataSet::Eof() const {
    CheckActive();
    return current_ >= rows_.size();
}

QStringList QBDataSet::ColumnTexts(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0) throw LinkError(QStringLiteral("QBDataSet: Field '%1' not found").arg(name));
    QStringList texts;
    // Reads every row, whatever the cursor's position.
    for (const Row& row : rows_) texts.append(row.value(index).toString());
    return texts;
}

}  // namespace tarvolaqb

/*
 * Presents pick-list rows read-only, one model column per LookupColumn. Each value is formatted in
 * the current locale according to its column's editor kind. Check-box columns answer only the
 * check-state role, and number and currency columns are right-aligned.
 */
#include "settings/ui/LookupModel.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace tarvolaqb {
namespace {

QString Shown(const QVariant& value, LookupEditor editor) {
    // A null value shows as empty text whatever the editor.
    if (value.isNull()) return {};
    const QLocale locale;
    switch (editor) {
        case LookupEditor::Calculator:
            // Up to 15 significant digits, so 2.5 shows as 2.5, while currency below always shows
            // two decimals, 2.50.
            return locale.toString(value.toDouble(), 'g', 15);
        case LookupEditor::Currency:
            return locale.toString(value.toDouble(), 'f', 2);
        case LookupEditor::Date:
            return locale.toString(value.toDate(), QLocale::ShortFormat);
        case LookupEditor::Time:
            return locale.toString(value.toTime(), QLocale::LongFormat);
        case LookupEditor::Image:
            return QStringLiteral("(image)");
        case LookupEditor::Memo:
            // Only the first line of a memo is shown.
            return value.toString().section(QLatin1Char('\n'), 0, 0);
        case LookupEditor::Colour: {
            // Stored as an integer with red in the low byte.
            const uint bgr = value.toUInt();
            // For example, 0x0000FF becomes "#ff0000".
            return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff).name();
        }
        default:
            return value.toString();
    }
}

}  // namespace

LookupModel::LookupModel(const LookupData& data, QList<LookupColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), data_(data), columns_(std::move(columns)) {}

int LookupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : data_.rows.size();
}

int LookupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_.size();
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= data_.rows.size()) return {};
    const LookupColumn& column = columns_.at(index.column());
    const QVariantList& row = data_.rows.at(index.row());
    // A row shorter than the column's field index reads as null, which shows as empty.
    const QVariant value = column.field < row.size() ? row.at(column.field) : QVariant();
    const bool check = column.editor == LookupEditor::CheckBox;
    // Check-box cells give no display text, only a checked or unchecked state.
    if (role == Qt::CheckStateRole && check) return value.toBool() ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole && !check) return Shown(value, column.editor);
    if (role == Qt::TextAlignmentRole &&
        (column.editor == LookupEditor::Calculator || column.editor == LookupEditor::Currency))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    // An out-of-range section gives a default column and so an empty caption.
    return columns_.value(section).caption;
}

}  // namespace tarvolaqb

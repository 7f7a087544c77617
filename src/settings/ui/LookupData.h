#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvolaqb {

// The kinds of field a pick list can be asked to show.
enum class LookupFieldType {
    String,
    Integer,
    Boolean,
    Float,
    Currency,
    Date,
    DateTime,
    Time,
    Blob,
    Memo,
    Other
};

struct LookupField {
    QString name;
    QString label;  // the field's own display label
    LookupFieldType type = LookupFieldType::String;
};

// The rows a pick list offers, in field order. Positions in the visibility
// and caption lists count these fields from 1, a record id field included.
struct LookupData {
    QList<LookupField> fields;
    QList<QVariantList> rows;

    int FieldIndex(const QString& name) const;  // letter case ignored; -1 when absent
    QString Text(int row, const QString& field) const;
};

}  // namespace tarvolaqb

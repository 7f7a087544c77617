/*
 * Turns a dataset's field list into pick-list grid columns, choosing for each field how its values
 * are shown.
 */
#include "settings/ui/LookupColumns.h"

#include "core/ListItem.h"

namespace tarvolaqb {

LookupEditor EditorFor(const LookupField& field) {
    // The name is checked before the type, in any letter case, so a tracking colour field shows as
    // a colour whatever its type.
    if (field.name.toUpper() == QLatin1String("TRACKINGCOLOUR")) return LookupEditor::Colour;
    switch (field.type) {
        case LookupFieldType::String:
        case LookupFieldType::Integer:
            return LookupEditor::Text;
        case LookupFieldType::Boolean:
            return LookupEditor::CheckBox;
        case LookupFieldType::Float:
            return LookupEditor::Calculator;
        case LookupFieldType::Currency:
            return LookupEditor::Currency;
        case LookupFieldType::Date:
        case LookupFieldType::DateTime:
            return LookupEditor::Date;
        case LookupFieldType::Time:
            return LookupEditor::Time;
        case LookupFieldType::Blob:
            return LookupEditor::Image;
        case LookupFieldType::Memo:
            return LookupEditor::Memo;
        case LookupFieldType::Other:
            break;
    }
    return LookupEditor::Default;
}

QList<LookupColumn> BuildLookupColumns(const QList<LookupField>& fields, const QString& sVisibility,
                                       const QString& sCaptions) {
    QList<LookupColumn> columns;
    for (int i = 0; i < fields.size(); ++i) {
        const LookupField& field = fields.at(i);
        if (field.name.toUpper() == QLatin1String("RECID")) continue;
        // Positions count every field from 1, the skipped record id included: with fields RecID,
        // Code and Name, Name reads item 3 of each list although it is the grid's second column.
        const int position = i + 1;
        LookupColumn column;
        column.field = i;
        // Only an item of exactly "F" hides the column; an empty item leaves it visible.
        column.visible = GetListItem(sVisibility, position) != QLatin1String("F");
        const QString caption = GetListItem(sCaptions, position);
        column.caption = caption.isEmpty() ? field.label : caption;
        column.editor = EditorFor(field);
        columns.append(column);
    }
    return columns;
}

}  // namespace tarvolaqb

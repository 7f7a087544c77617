#pragma once

#include <QList>
#include <QString>

#include "core/ListItem.h"
#include "settings/ui/LookupData.h"

namespace tarvolaqb {

// How a pick-list column shows its values.
enum class LookupEditor { Text, CheckBox, Calculator, Currency, Date, Time, Image, Memo, Colour, Default };

LookupEditor EditorFor(const LookupField& field);

// One column of the pick-list grid.
struct LookupColumn {
    int field = 0;  // index into LookupData::fields
    QString caption;
    bool visible = true;
    LookupEditor editor = LookupEditor::Text;
};

// The grid's columns for a dataset: every field but a record id, hidden where
// the visibility list says "F", captioned from the caption list or else by
// the field's own label.
QList<LookupColumn> BuildLookupColumns(const QList<LookupField>& fields, const QString& sVisibility,
                                       const QString& sCaptions);

}  // namespace tarvolaqb

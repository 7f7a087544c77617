/*
 * Turns a list query's result dataset into LookupData for a pick list. Each field becomes a
 * column, with its name given twice and its type mapped. Each record becomes a row built from the
 * column texts. RunListQuery runs the query and then converts the dataset it leaves.
 */
#include "app/ReckonLists.h"

#include "gateway/ListQuery.h"
#include "gateway/QBDataSet.h"

namespace tarvolaqb {
namespace {

LookupFieldType TypeOf(FieldType type) {
    switch (type) {
        case FieldType::String:
            return LookupFieldType::String;
        case FieldType::Integer:
            return LookupFieldType::Integer;
        case FieldType::Float:
            return LookupFieldType::Float;
        case FieldType::Boolean:
            return LookupFieldType::Boolean;
        case FieldType::Date:
            return LookupFieldType::Date;
    }
    // Any type the switch does not name becomes Other.
    return LookupFieldType::Other;
}

}  // namespace

LookupData LookupDataOf(const QBDataSet& dataSet) {
    LookupData data;
    const QList<FieldDef>& fields = dataSet.Fields();
    QList<QStringList> columns;
    for (const FieldDef& field : fields) {
        data.fields.append({field.name, field.name, TypeOf(field.type)});
        // All column texts are read up front, one list per field, and are then sliced into rows.
        columns.append(dataSet.ColumnTexts(field.name));
    }
    const int rows = dataSet.RecordCount();
    for (int row = 0; row < rows; ++row) {
        QVariantList values;
        // value(row) yields an empty string when a column has fewer texts than RecordCount.
        for (const QStringList& column : columns) values.append(column.value(row));
        data.rows.append(values);
    }
    return data;
}

LookupData RunListQuery(ListQuery& lists, const QString& sObject, const QString& sFilterLines) {
    lists.RunQuery(sObject, sFilterLines);
    return LookupDataOf(lists.DataSet());
}

}  // namespace tarvolaqb

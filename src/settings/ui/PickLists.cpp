/*
 * Runs the pick lists of the mapping grids: each handler opens a lookup dialog on the value the
 * mapping row already holds and writes the chosen value into that row. ERP-side codes come from a
 * local lookup table turned into LookupData by LookupDataOf; the other side's codes come from the
 * query_ callback. Every handler ends in SetMappingRow, which puts the table's row into edit and
 * sets fields, leaving the save to whoever owns the table. A blank or cancelled choice never
 * reaches SetMappingRow.
 */
#include "settings/ui/PickLists.h"

#include <QList>
#include <utility>

#include "settings/CodeMappings.h"
#include "settings/ui/TfrmTermsType.h"
#include "settings/ui/TfrmqryLookup.h"

namespace tarvolaqb {
namespace {

using FieldValues = QList<std::pair<QString, QString>>;

// Puts the mapping table's current row (or the row being added) into edit
// and sets the fields; a closed table or a table without a row is left alone.
void SetMappingRow(TextTable& table, const FieldValues& values) {
    const TableState state = table.State();
    // Inactive: nothing to edit. Browse with no current row: nothing either. Browse with a row:
    // Edit() first so the values land in the edit buffer. Edit or Insert: the fields are set on
    // the row already being edited.
    if (state == TableState::Inactive) return;
    if (state == TableState::Browse) {
        if (table.CurrentRow() < 0) return;
        table.Edit();
    }
    for (const auto& [field, value] : values) table.SetEditValue(field, value);
    // The grid redraws from the table's state notifications; a row already in
    // edit sends none, so send one.
    Q_EMIT table.stateChanged();
}

// The value the mapping table's row being edited, or its current row, holds
// in a field: the pick list opens on it.
QString RowValue(const TextTable& table, const QString& field) {
    // In edit or insert the unsaved value is the one on screen, so the list opens on it; in Browse
    // it is the current row's stored value, empty when there is no current row.
    if (table.State() == TableState::Edit || table.State() == TableState::Insert)
        return table.EditValue(field);
    return table.CurrentRow() >= 0 ? table.Value(table.CurrentRow(), field) : QString();
}

}  // namespace

QString NoLookupMessage() {
    return QStringLiteral("No lookup is available please export lookup files from Tarvola");
}

LookupData LookupDataOf(const TextTable& table) {
    LookupData data;
    // RecId comes first as an integer field and is numbered from 1: a table of 3 rows gives RecIds
    // 1, 2 and 3, each followed by its row's cells in column order.
    data.fields.append({QStringLiteral("RecId"), QStringLiteral("RecId"), LookupFieldType::Integer});
    for (const TextColumn& column : table.Columns())
        data.fields.append(
            {column.name, column.label.isEmpty() ? column.name : column.label, LookupFieldType::String});
    for (int row = 0; row < table.RowCount(); ++row) {
        QVariantList values{row + 1};
        for (const QString& value : table.Rows().at(row)) values.append(value);
        data.rows.append(values);
    }
    return data;
}

void MappingPickLists::PickErpCode(TextTable& mapping, const TextTable& lookup, bool available,
                                   const ErpList& list) {
    // With no lookup the information message is shown and no dialog opens.
    if (!available) {
        inform_(NoLookupMessage());
        return;
    }
    const LookupData data = LookupDataOf(lookup);
    const QString value =
        ShowLookup(parent_, QString::fromLatin1(list.caption), data, QStringLiteral("T,T,"),
                   QString::fromLatin1(list.captions), QStringLiteral("Recid"),
                   QString::fromLatin1(list.resultField), RowValue(mapping, QStringLiteral("TarvolaCode")));
    // Only TarvolaCode is written; a value of spaces counts as empty and changes nothing.
    if (!value.trimmed().isEmpty()) SetMappingRow(mapping, {{QStringLiteral("TarvolaCode"), value}});
}

void MappingPickLists::DBViewAccountMappingTarvolaCodePropertiesButtonClick() {
    PickErpCode(mappings_.Accounts(), mappings_.CostCentres(), mappings_.CostCentresAvailable(),
                {"Select Cost Centre", "Recid,Cost Centre,Description,", "CostCentreCode"});
}

void MappingPickLists::DBViewTaxMappingTarvolaCodePropertiesButtonClick() {
    PickErpCode(mappings_.TaxCodes(), mappings_.TaxCodeLookup(), mappings_.TaxCodesAvailable(),
                {"Select Tax Code", "Recid,Tax Code,Description,", "TaxCode"});
}

void MappingPickLists::DBViewTermsMappingTarvolaCodePropertiesButtonClick() {
    PickErpCode(mappings_.Terms(), mappings_.CreditTermsLookup(), mappings_.CreditTermsAvailable(),
                {"Select Credit Term", "Recid,Credit Term,Description,", "CreditTerm"});
}

void MappingPickLists::DBViewAccountMappingQuickbooksCodePropertiesButtonClick() {
    // The full account list: the filter argument is empty.
    const LookupData data = query_(QStringLiteral("Account"), QString());
    const LookupChoice choice = ShowLookupChoice(
        parent_, QStringLiteral("Select Reckon Account"), data, QStringLiteral("F,T,T,F,F,F,"),
        QStringLiteral("Name,Full Account Name,Account Type,"), QStringLiteral("FullName1"),
        QStringLiteral("FullName1"), RowValue(mappings_.Accounts(), QStringLiteral("QBCode")));
    if (choice.value.trimmed().isEmpty()) return;
    // The account type is read from the query-result row the choice names, so both fields come
    // from one record of the same query.
    SetMappingRow(mappings_.Accounts(),
                  {{QStringLiteral("QBCode"), choice.value},
                   {QStringLiteral("AccountType"), data.Text(choice.row, QStringLiteral("AccountType"))}});
}

void MappingPickLists::DBViewAccountMappingQBClassPropertiesButtonClick() {
    const LookupData data = query_(QStringLiteral("Class"), QString());
    const QString value = ShowLookup(parent_, QStringLiteral("Select Reckon Class"), data,
                                     QStringLiteral("F,F,F,T,F,"), QStringLiteral(",,,Full Class Name,"),
                                     QStringLiteral("FullName"), QStringLiteral("FullName"),
                                     RowValue(mappings_.Accounts(), QStringLiteral("AccountClass")));
    if (!value.trimmed().isEmpty())
        SetMappingRow(mappings_.Accounts(), {{QStringLiteral("AccountClass"), value}});
}

void MappingPickLists::DBViewTaxMappingQuickbooksCodePropertiesButtonClick() {
    const LookupData data = query_(QStringLiteral("SalesTaxCode"), QString());
    const QString value = ShowLookup(
        parent_, QStringLiteral("Select Tax Code"), data, QStringLiteral("F,F,T,F,F,T,T,T,"),
        QStringLiteral("1,2,Name,4,5,Description,Purchase Tax Item,Sales Tax Item,"), QStringLiteral("Name"),
        QStringLiteral("Name"), RowValue(mappings_.TaxCodes(), QStringLiteral("QBCode")));
    if (value.trimmed().isEmpty()) return;
    // The chosen code's sales tax item, from a query for that code alone.
    const LookupData chosen = query_(QStringLiteral("SalesTaxCode"), QStringLiteral("FullName=") + value);
    SetMappingRow(mappings_.TaxCodes(), {{QStringLiteral("QBCode"), value},
                                         {QStringLiteral("SalesTaxItem"),
                                          chosen.Text(0, QStringLiteral("ItemSalesTaxRef_FullName"))}});
}

void MappingPickLists::DBViewTermsMappingQBCodePropertiesButtonClick() {
    const TermsTypeAnswer answer = AskTermsType(parent_);
    // An unanswered question ends the pick before any query runs.
    if (!answer.answered) return;
    // The answer's type is both the queried object and the layout choice: "StandardTerms" gets the
    // standard columns, any other type the date-driven ones.
    const bool standard = answer.type == QLatin1String("StandardTerms");
    const LookupData data = query_(answer.type, QString());
    const QString current = RowValue(mappings_.Terms(), QStringLiteral("QBCode"));
    const QString value =
        standard
            ? ShowLookup(parent_, QStringLiteral("Select Standard Terms"), data,
                         QStringLiteral("F,F,T,F,T,T,T,"),
                         QStringLiteral("1,2,Terms,3,Due Days,Discount Days,Discount %,"),
                         QStringLiteral("Name"), QStringLiteral("Name"), current)
            : ShowLookup(parent_, QStringLiteral("Select Date Driven Terms"), data,
                         QStringLiteral("F,F,T,F,T,T,T,T,"),
                         QStringLiteral("1,2,Terms,3,Day of Month Due,Due Next Month Days,Discount Day of "
                                        "Month,Discount %,"),
                         QStringLiteral("Name"), QStringLiteral("Name"), current);
    if (!value.trimmed().isEmpty()) SetMappingRow(mappings_.Terms(), {{QStringLiteral("QBCode"), value}});
}

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <functional>

#include "settings/ui/LookupData.h"

class QWidget;

namespace tarvolaqb {
class CodeMappings;
class TextTable;

// A list query against the company file: the rows of the result dataset
// (fields in the order of the object's transformation definition). Raises the
// dataset's error when the query left no open dataset.
using ReckonListQuery = std::function<LookupData(const QString& sObject, const QString& sFilterLines)>;

// A lookup table as a pick list: its record id first, then its columns.
LookupData LookupDataOf(const TextTable& table);

// The pick lists of the mapping grids. Each acts on its mapping table's
// current row: a pick puts the row into edit and sets its field(s); nothing is
// stored until the row is saved. A cancelled or empty pick changes nothing.
class MappingPickLists {
public:
    // inform shows an information box.
    MappingPickLists(CodeMappings& mappings, std::function<void(const QString&)> inform,
                     ReckonListQuery query, QWidget* parent)
        : mappings_(mappings), inform_(std::move(inform)), query_(std::move(query)), parent_(parent) {}

    void DBViewAccountMappingTarvolaCodePropertiesButtonClick();
    void DBViewAccountMappingQuickbooksCodePropertiesButtonClick();
    void DBViewAccountMappingQBClassPropertiesButtonClick();
    void DBViewTaxMappingTarvolaCodePropertiesButtonClick();
    void DBViewTaxMappingQuickbooksCodePropertiesButtonClick();
    void DBViewTermsMappingTarvolaCodePropertiesButtonClick();
    void DBViewTermsMappingQBCodePropertiesButtonClick();

private:
    struct ErpList {
        const char* caption;
        const char* captions;
        const char* resultField;
    };
    void PickErpCode(TextTable& mapping, const TextTable& lookup, bool available, const ErpList& list);

    CodeMappings& mappings_;
    std::function<void(const QString&)> inform_;
    ReckonListQuery query_;
    QWidget* parent_;
};

// The message of an ERP-side pick list whose lookup file never arrived.
QString NoLookupMessage();

}  // namespace tarvolaqb

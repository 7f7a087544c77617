#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace tarvolaqb {

// What a module becomes in the accounting package.
enum class PostingKind {
    JournalEntry,        // one general journal entry per posting
    BillOrVendorCredit,  // one bill per invoice batch number, or a vendor credit
    Vendor,              // a vendor added or modified; no transaction, no history
};

struct ModuleInfo {
    const char* tableName;
    const char* caption;     // the Module column of the progress grid
    const char* keyField;    // the staging column naming one posting
    const char* valueField;  // the amount column; empty for suppliers
    PostingKind kind;
};

// The nineteen modules in their fixed order, indexed 0 to 18; result files
// and every walk over the modules follow this order.
constexpr int kModuleCount = 19;
const std::array<ModuleInfo, kModuleCount>& Modules();

// Lookups by table name, without regard to letter case.
int ModuleIndex(const QString& sTableName);       // -1 when not a module
QString ModuleKeyField(const QString& sTableName);  // empty when not a module
QString ModuleCaption(const QString& sTableName);   // empty when not a module
QString ModuleValueField(const QString& sTableName);  // empty for suppliers and non-modules
PostingKind ModulePostingKind(const QString& sTableName);  // JournalEntry for a non-module

// The columns whose values the rows of one posting share: the key field;
// for journal modules also TRANSACTIONDATE; for sales invoices also TAXCODE.
// Empty for a name that is not a module.
QStringList ModulePostingFields(const QString& sTableName);

}  // namespace tarvolaqb

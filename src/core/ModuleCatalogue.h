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

// How a module's tax code divides its journal lines.
enum class TaxCodeSplit {
    None,
    CreditLines,  // a credit line per tax code within the one posting
    Postings,     // a posting per tax code: the tax code is part of the posting's identity
};

// How the ERP's batch and result files hold a module's nested table.
enum class FileColumn { Blob, Memo };

// The words of a journal line's memo: label + key value + " (" + name value
// + ") " + kind + " Batch No: " + batch number. Null for the modules whose
// lines are not journal lines.
struct MemoWords {
    const char* label;
    const char* kind;
};

// Everything the link knows about one module, looked up by its table name.
struct ModuleInfo {
    const char* tableName;   // the staging table, and the module's column in batch and result files
    const char* caption;     // the Module column of the progress grid
    const char* keyField;    // the staging column naming one posting
    const char* nameField;   // whom or what a posting is for: a grouping and memo column; null for none
    const char* valueField;  // the amount column; empty for suppliers
    PostingKind kind;
    bool taxed;  // FINANCIALTAX rides on the module's lines, and its TAXCODE is checked as a code
    TaxCodeSplit taxCodeSplit;
    const char* furtherLineFields;  // journal lines also grouped by these, after the cost centre; or null
    FileColumn fileColumn;
    MemoWords memo;
};

// The nineteen modules in their fixed order, indexed 0 to 18; result files
// and every walk over the modules follow this order.
constexpr int kModuleCount = 19;
const std::array<ModuleInfo, kModuleCount>& Modules();

// Lookups by table name, without regard to letter case.
const ModuleInfo* FindModule(const QString& sTableName);  // null when not a module
bool IsModule(const QString& sTableName);
int ModuleIndex(const QString& sTableName);                // -1 when not a module
QString ModuleKeyField(const QString& sTableName);         // empty when not a module
QString ModuleCaption(const QString& sTableName);          // empty when not a module
QString ModuleValueField(const QString& sTableName);       // empty for suppliers and non-modules
PostingKind ModulePostingKind(const QString& sTableName);  // JournalEntry for a non-module
bool IsTaxedModule(const QString& sTableName);             // false for a non-module
bool ModulePostsPerTaxCode(const QString& sTableName);     // false for a non-module

// The columns whose values the rows of one posting share: the key field;
// for journal modules also TRANSACTIONDATE; for a posting per tax code also
// TAXCODE. Empty for a name that is not a module.
QStringList ModulePostingFields(const QString& sTableName);

// The table of the first module of a kind in catalogue order: the bill and
// vendor kinds have one module each.
QString ModuleTableOfKind(PostingKind kind);

}  // namespace tarvolaqb

/*
 * Holds a fixed table of ERP financial modules and answers lookups by table name. Each row gives
 * the table's caption, key, name and value fields, posting kind, tax handling, further line
 * fields, file column and memo words. Every lookup goes through ModuleIndex, a case-insensitive
 * linear scan. An unknown table yields null, empty, false or a default kind.
 */
#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

// These short aliases keep the table rows readable.
constexpr PostingKind J = PostingKind::JournalEntry;
constexpr TaxCodeSplit NoSplit = TaxCodeSplit::None;
constexpr FileColumn Blob = FileColumn::Blob;
constexpr FileColumn Memo = FileColumn::Memo;
// Only the two modules whose kind is not a journal entry, Purchase Invoices and Suppliers, use
// kNoMemo.
constexpr MemoWords kNoMemo = {nullptr, nullptr};

// table, caption, key field, name field, value field,
//     kind, taxed, tax code split, further line fields, file column, memo words
constexpr std::array<ModuleInfo, kModuleCount> kModules{{
    {"FINANCIALAPPLYDEPOSIT",
     "Apply Deposits",
     "DEPOSITNUMBER",
     "CUSTOMER",
     "FINANCIALVALUE",
     J,
     false,
     NoSplit,
     nullptr,
     Memo,
     {"Deposit No: ", "Deposit"}},
    {"FINANCIALAPPLYPAYMENT",
     "Apply Payments",
     "PAYMENTNUMBER",
     "CUSTOMER",
     "FINANCIALVALUE",
     J,
     false,
     NoSplit,
     nullptr,
     Memo,
     {"Payment No: ", "Payment"}},
    {"FINANCIALASSYISSUES",
     "Assembly Issues",
     "ORDERNUMBER",
     "ASSEMBLYITEMCODE",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Order No: ", "Assembly Issue"}},
    {"FINANCIALASSYRECEIPTS",
     "Assembly Receipts",
     "ORDERNUMBER",
     "ASSEMBLYITEMCODE",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Order No: ", "Assembly Receipt"}},
    {"FINANCIALASSYWIPVAR",
     "Assembly WIP Variance",
     "ORDERNUMBER",
     "ASSEMBLYITEMCODE",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Order No: ", "Assembly Var"}},
    {"FINANCIALBANKDEPOSITS",
     "Bank Deposits",
     "BANKINGNUMBER",
     "BANKINGREFERENCE",
     "FINANCIALVALUE",
     J,
     false,
     NoSplit,
     nullptr,
     Memo,
     {"Bank Deposit: ", "Banking"}},
    {"FINANCIALCUSTDEPOSIT",
     "Customer Deposits",
     "DEPOSITNUMBER",
     "CUSTOMER",
     "FINANCIALVALUE",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Deposit No: ", "Deposit"}},
    {"FINANCIALCUSTPAYMENT",
     "Customer Payments",
     "PAYMENTNUMBER",
     "CUSTOMER",
     "FINANCIALVALUE",
     J,
     false,
     NoSplit,
     nullptr,
     Memo,
     {"Payment No: ", "Payment"}},
    {"FINANCIALINVENTORY",
     "Inventory",
     "TRANSACTIONREFERENCE",
     nullptr,
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Source: ", "Inventory"}},
    {"FINANCIALJOBISSUES",
     "Job Issues",
     "ORDERNUMBER",
     "CUSTOMER",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Order No: ", "Job Issue"}},
    {"FINANCIALJOBWIPVAR",
     "Job WIP Variance",
     "ORDERNUMBER",
     "CUSTOMER",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Order No: ", "Job Var"}},
    {"FINANCIALPURCHASEINVOICES", "Purchase Invoices", "INVOICEBATCHNO", "SUPPLIER", "FINANCIALCOST",
     PostingKind::BillOrVendorCredit, true, NoSplit, nullptr, Blob, kNoMemo},
    {"FINANCIALPURCHASERECEIPTS",
     "Purchase Receipts",
     "ORDERNUMBER",
     "SUPPLIER",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     "CURRENCYCODE,EXCHANGERATE",
     Blob,
     {"Order No: ", "Purchase Receipt"}},
    {"FINANCIALPURCHASEVAR",
     "Purchase Variance",
     "ORDERNUMBER",
     "SUPPLIER",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Order No: ", "Purchase Var"}},
    {"FINANCIALSALESCOSTS",
     "Sales Costs",
     "INVOICENUMBER",
     "INVOICECUSTOMER",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Invoice No: ", "COGS"}},
    {"FINANCIALSALESFREIGHT",
     "Sales Freight",
     "INVOICENUMBER",
     "INVOICECUSTOMER",
     "FINANCIALVALUE",
     J,
     true,
     TaxCodeSplit::CreditLines,
     nullptr,
     Blob,
     {"Invoice No: ", "Freight"}},
    {"FINANCIALSALESINVOICES",
     "Sales Invoices",
     "INVOICENUMBER",
     "INVOICECUSTOMER",
     "FINANCIALINCOME",
     J,
     true,
     TaxCodeSplit::Postings,
     nullptr,
     Blob,
     {"Invoice No: ", "Income"}},
    {"FINANCIALSALESISSUES",
     "Sales Issues",
     "ORDERNUMBER",
     "CUSTOMER",
     "FINANCIALCOST",
     J,
     false,
     NoSplit,
     nullptr,
     Blob,
     {"Order No: ", "Sales Issue"}},
    {"FINANCIALSUPPLIERS", "Suppliers", "SUPPLIER", nullptr, "", PostingKind::Vendor, false, NoSplit, nullptr,
     Blob, kNoMemo},
}};

// The table's literals are read as Latin-1.
QString Text(const char* text) {
    return QString::fromLatin1(text);
}

}  // namespace

const std::array<ModuleInfo, kModuleCount>& Modules() {
    return kModules;
}

const ModuleInfo* FindModule(const QString& sTableName) {
    const int index = ModuleIndex(sTableName);
    return index < 0 ? nullptr : &kModules[index];
}

bool IsModule(const QString& sTableName) {
    return FindModule(sTableName) != nullptr;
}

// The first match in table order wins, and -1 means the name is not in the catalogue.
int ModuleIndex(const QString& sTableName) {
    for (int i = 0; i < kModuleCount; ++i) {
        if (sTableName.compare(QLatin1String(kModules[i].tableName), Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString ModuleKeyField(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? Text(module->keyField) : QString();
}

QString ModuleCaption(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? Text(module->caption) : QString();
}

QString ModuleValueField(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? Text(module->valueField) : QString();
}

// An unknown table yields JournalEntry, the same kind as most modules, so this cannot tell an
// unknown name from a journal module.
PostingKind ModulePostingKind(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? module->kind : PostingKind::JournalEntry;
}

bool IsTaxedModule(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module && module->taxed;
}

// Only a Postings split counts. FINANCIALSALESFREIGHT is taxed but splits CreditLines, so it
// returns false.
bool ModulePostsPerTaxCode(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module && module->taxCodeSplit == TaxCodeSplit::Postings;
}

// FINANCIALSALESINVOICES gives INVOICENUMBER, TRANSACTIONDATE and TAXCODE.
// FINANCIALPURCHASEINVOICES, a bill, gives INVOICEBATCHNO alone, and FINANCIALSUPPLIERS gives
// SUPPLIER alone.
QStringList ModulePostingFields(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    if (!module) return {};
    QStringList fields{Text(module->keyField)};
    if (module->kind == PostingKind::JournalEntry) fields << QStringLiteral("TRANSACTIONDATE");
    if (module->taxCodeSplit == TaxCodeSplit::Postings) fields << QStringLiteral("TAXCODE");
    return fields;
}

// The first module of the kind in table order is returned. JournalEntry gives
// FINANCIALAPPLYDEPOSIT and Vendor gives FINANCIALSUPPLIERS.
QString ModuleTableOfKind(PostingKind kind) {
    for (const ModuleInfo& module : kModules)
        if (module.kind == kind) return Text(module.tableName);
    return {};
}

}  // namespace tarvolaqb

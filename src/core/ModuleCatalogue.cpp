#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

constexpr PostingKind J = PostingKind::JournalEntry;

constexpr std::array<ModuleInfo, kModuleCount> kModules{{
    {"FINANCIALAPPLYDEPOSIT", "Apply Deposits", "DEPOSITNUMBER", "FINANCIALVALUE", J},
    {"FINANCIALAPPLYPAYMENT", "Apply Payments", "PAYMENTNUMBER", "FINANCIALVALUE", J},
    {"FINANCIALASSYISSUES", "Assembly Issues", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALASSYRECEIPTS", "Assembly Receipts", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALASSYWIPVAR", "Assembly WIP Variance", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALBANKDEPOSITS", "Bank Deposits", "BANKINGNUMBER", "FINANCIALVALUE", J},
    {"FINANCIALCUSTDEPOSIT", "Customer Deposits", "DEPOSITNUMBER", "FINANCIALVALUE", J},
    {"FINANCIALCUSTPAYMENT", "Customer Payments", "PAYMENTNUMBER", "FINANCIALVALUE", J},
    {"FINANCIALINVENTORY", "Inventory", "TRANSACTIONREFERENCE", "FINANCIALCOST", J},
    {"FINANCIALJOBISSUES", "Job Issues", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALJOBWIPVAR", "Job WIP Variance", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALPURCHASEINVOICES", "Purchase Invoices", "INVOICEBATCHNO", "FINANCIALCOST",
     PostingKind::BillOrVendorCredit},
    {"FINANCIALPURCHASERECEIPTS", "Purchase Receipts", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALPURCHASEVAR", "Purchase Variance", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALSALESCOSTS", "Sales Costs", "INVOICENUMBER", "FINANCIALCOST", J},
    {"FINANCIALSALESFREIGHT", "Sales Freight", "INVOICENUMBER", "FINANCIALVALUE", J},
    {"FINANCIALSALESINVOICES", "Sales Invoices", "INVOICENUMBER", "FINANCIALINCOME", J},
    {"FINANCIALSALESISSUES", "Sales Issues", "ORDERNUMBER", "FINANCIALCOST", J},
    {"FINANCIALSUPPLIERS", "Suppliers", "SUPPLIER", "", PostingKind::Vendor},
}};

const ModuleInfo* Find(const QString& name) {
    const int index = ModuleIndex(name);
    return index < 0 ? nullptr : &kModules[index];
}

QString Text(const char* text) { return QString::fromLatin1(text); }

}  // namespace

const std::array<ModuleInfo, kModuleCount>& Modules() { return kModules; }

int ModuleIndex(const QString& sTableName) {
    for (int i = 0; i < kModuleCount; ++i) {
        if (sTableName.compare(QLatin1String(kModules[i].tableName), Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString ModuleKeyField(const QString& sTableName) {
    const ModuleInfo* module = Find(sTableName);
    return module ? Text(module->keyField) : QString();
}

QString ModuleCaption(const QString& sTableName) {
    const ModuleInfo* module = Find(sTableName);
    return module ? Text(module->caption) : QString();
}

QString ModuleValueField(const QString& sTableName) {
    const ModuleInfo* module = Find(sTableName);
    return module ? Text(module->valueField) : QString();
}

PostingKind ModulePostingKind(const QString& sTableName) {
    const ModuleInfo* module = Find(sTableName);
    return module ? module->kind : PostingKind::JournalEntry;
}

QStringList ModulePostingFields(const QString& sTableName) {
    const ModuleInfo* module = Find(sTableName);
    if (!module) return {};
    QStringList fields{Text(module->keyField)};
    if (module->kind == PostingKind::JournalEntry) fields << QStringLiteral("TRANSACTIONDATE");
    if (QLatin1String(module->tableName) == QLatin1String("FINANCIALSALESINVOICES")) fields << QStringLiteral("TAXCODE");
    return fields;
}

}  // namespace tarvolaqb

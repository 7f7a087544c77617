#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

struct Module {
    const char* table;
    const char* caption;
    const char* keyField;
};

constexpr Module kModules[] = {
    {"FINANCIALAPPLYDEPOSIT", "Apply Deposits", "DEPOSITNUMBER"},
    {"FINANCIALAPPLYPAYMENT", "Apply Payments", "PAYMENTNUMBER"},
    {"FINANCIALASSYISSUES", "Assembly Issues", "ORDERNUMBER"},
    {"FINANCIALASSYRECEIPTS", "Assembly Receipts", "ORDERNUMBER"},
    {"FINANCIALASSYWIPVAR", "Assembly WIP Variance", "ORDERNUMBER"},
    {"FINANCIALBANKDEPOSITS", "Bank Deposits", "BANKINGNUMBER"},
    {"FINANCIALCUSTDEPOSIT", "Customer Deposits", "DEPOSITNUMBER"},
    {"FINANCIALCUSTPAYMENT", "Customer Payments", "PAYMENTNUMBER"},
    {"FINANCIALINVENTORY", "Inventory", "TRANSACTIONREFERENCE"},
    {"FINANCIALJOBISSUES", "Job Issues", "ORDERNUMBER"},
    {"FINANCIALJOBWIPVAR", "Job WIP Variance", "ORDERNUMBER"},
    {"FINANCIALPURCHASEINVOICES", "Purchase Invoices", "INVOICEBATCHNO"},
    {"FINANCIALPURCHASERECEIPTS", "Purchase Receipts", "ORDERNUMBER"},
    {"FINANCIALPURCHASEVAR", "Purchase Variance", "ORDERNUMBER"},
    {"FINANCIALSALESCOSTS", "Sales Costs", "INVOICENUMBER"},
    {"FINANCIALSALESFREIGHT", "Sales Freight", "INVOICENUMBER"},
    {"FINANCIALSALESINVOICES", "Sales Invoices", "INVOICENUMBER"},
    {"FINANCIALSALESISSUES", "Sales Issues", "ORDERNUMBER"},
    {"FINANCIALSUPPLIERS", "Suppliers", "SUPPLIER"},
};

}  // namespace

const QStringList& ModuleTableNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Module& module : kModules) list.append(QLatin1String(module.table));
        return list;
    }();
    return names;
}

int ModuleIndex(const QString& table) {
    return static_cast<int>(ModuleTableNames().indexOf(table.toUpper()));
}

QString ModuleKeyField(const QString& table) {
    const int index = ModuleIndex(table);
    return index < 0 ? QString() : QLatin1String(kModules[index].keyField);
}

QString ModuleCaption(const QString& table) {
    const int index = ModuleIndex(table);
    return index < 0 ? QString() : QLatin1String(kModules[index].caption);
}

}  // namespace tarvolaqb

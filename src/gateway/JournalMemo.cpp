#include <QList>

#include "gateway/JournalPosting.h"

namespace tarvolaqb {

namespace {

// Most memos read: label + number + " (" + name + ") " + kind + " Batch No: " + batch + " ".
struct MemoForm {
    const char* table;
    const char* label;
    const char* numberColumn;
    const char* nameColumn;
    const char* kind;
};

constexpr MemoForm kMemoForms[] = {
    {"FINANCIALAPPLYDEPOSIT", "Deposit No: ", "DEPOSITNUMBER", "CUSTOMER", "Deposit"},
    {"FINANCIALCUSTDEPOSIT", "Deposit No: ", "DEPOSITNUMBER", "CUSTOMER", "Deposit"},
    {"FINANCIALAPPLYPAYMENT", "Payment No: ", "PAYMENTNUMBER", "CUSTOMER", "Payment"},
    {"FINANCIALCUSTPAYMENT", "Payment No: ", "PAYMENTNUMBER", "CUSTOMER", "Payment"},
    {"FINANCIALASSYISSUES", "Order No: ", "ORDERNUMBER", "ASSEMBLYITEMCODE", "Assembly Issue"},
    {"FINANCIALASSYRECEIPTS", "Order No: ", "ORDERNUMBER", "ASSEMBLYITEMCODE", "Assembly Receipt"},
    {"FINANCIALASSYWIPVAR", "Order No: ", "ORDERNUMBER", "ASSEMBLYITEMCODE", "Assembly Var"},
    {"FINANCIALBANKDEPOSITS", "Bank Deposit: ", "BANKINGNUMBER", "BANKINGREFERENCE", "Banking"},
    {"FINANCIALJOBISSUES", "Order No: ", "ORDERNUMBER", "CUSTOMER", "Job Issue"},
    {"FINANCIALJOBWIPVAR", "Order No: ", "ORDERNUMBER", "CUSTOMER", "Job Var"},
    {"FINANCIALPURCHASERECEIPTS", "Order No: ", "ORDERNUMBER", "SUPPLIER", "Purchase Receipt"},
    {"FINANCIALPURCHASEVAR", "Order No: ", "ORDERNUMBER", "SUPPLIER", "Purchase Var"},
    {"FINANCIALSALESCOSTS", "Invoice No: ", "INVOICENUMBER", "INVOICECUSTOMER", "COGS"},
    {"FINANCIALSALESFREIGHT", "Invoice No: ", "INVOICENUMBER", "INVOICECUSTOMER", "Freight"},
    {"FINANCIALSALESINVOICES", "Invoice No: ", "INVOICENUMBER", "INVOICECUSTOMER", "Income"},
    {"FINANCIALSALESISSUES", "Order No: ", "ORDERNUMBER", "CUSTOMER", "Sales Issue"},
};

bool Is(const QString& table, const char* name) {
    return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString BuildJournalMemo(const QString& table, const QString& batchNumber, const StagedRow& row,
                         const QString& current) {
    if (Is(table, "FINANCIALINVENTORY"))
        return QStringLiteral("Source: ") + row.Text(QStringLiteral("TRANSACTIONREFERENCE")) +
               QStringLiteral(" Inventory Batch No: ") + batchNumber + QLatin1Char(' ');
    if (Is(table, "FINANCIALPURCHASEINVOICES"))
        return row.Text(QStringLiteral("SUPPLIER")) + QStringLiteral(" - ") +
               row.Text(QStringLiteral("INVOICEBATCHNO"));
    for (const MemoForm& form : kMemoForms) {
        if (!Is(table, form.table)) continue;
        return QLatin1String(form.label) + row.Text(QLatin1String(form.numberColumn)) + QStringLiteral(" (") +
               row.Text(QLatin1String(form.nameColumn)) + QStringLiteral(") ") + QLatin1String(form.kind) +
               QStringLiteral(" Batch No: ") + batchNumber + QLatin1Char(' ');
    }
    return current;
}

}  // namespace tarvolaqb

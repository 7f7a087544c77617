#include "store/staging/JournalQueryTexts.h"

#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

struct Texts {
    const char* debitSelect;
    const char* debitGrouping;
    const char* creditSelect = nullptr;    // null: the debit text on the credit cost centre
    const char* creditGrouping = nullptr;  // the same
};

// Texts that several modules share.
const Texts kDeposits = {
    "select sum(FINANCIALVALUE) as FINANCIALVALUE,DEPOSITNUMBER,CUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE "
    "from ",
    " group by DEPOSITNUMBER,CUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE"};
const Texts kPayments = {
    "select sum(FINANCIALVALUE) as FINANCIALVALUE,PAYMENTNUMBER,CUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE "
    "from ",
    " group by PAYMENTNUMBER,CUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE"};
const Texts kAssemblies = {
    "select sum(FINANCIALCOST) as "
    "FINANCIALCOST,ORDERNUMBER,ASSEMBLYITEMCODE,TRANSACTIONDATE,DEBITCOSTCENTRECODE from ",
    " group by ORDERNUMBER,ASSEMBLYITEMCODE,TRANSACTIONDATE,DEBITCOSTCENTRECODE"};
const Texts kOrders = {
    "select sum(FINANCIALCOST) as FINANCIALCOST,ORDERNUMBER,CUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE "
    "from ",
    " group by ORDERNUMBER,CUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE"};
const Texts kWholeRows = {"select * from ", "", "select * from ", ""};

// In catalogue order, indexed by ModuleIndex.
const Texts kTexts[kModuleCount] = {
    kDeposits,    // FINANCIALAPPLYDEPOSIT
    kPayments,    // FINANCIALAPPLYPAYMENT
    kAssemblies,  // FINANCIALASSYISSUES
    kAssemblies,  // FINANCIALASSYRECEIPTS
    kAssemblies,  // FINANCIALASSYWIPVAR
    // FINANCIALBANKDEPOSITS
    {"select sum(FINANCIALVALUE) as "
     "FINANCIALVALUE,BANKINGNUMBER,BANKINGREFERENCE,TRANSACTIONDATE,DEBITCOSTCENTRECODE "
     "from ",
     " group by BANKINGNUMBER,BANKINGREFERENCE,TRANSACTIONDATE,DEBITCOSTCENTRECODE"},
    kDeposits,  // FINANCIALCUSTDEPOSIT
    kPayments,  // FINANCIALCUSTPAYMENT
    // FINANCIALINVENTORY
    {"select sum(FINANCIALCOST) as FINANCIALCOST,TRANSACTIONREFERENCE,TRANSACTIONDATE,DEBITCOSTCENTRECODE "
     "from ",
     " group by TRANSACTIONREFERENCE,TRANSACTIONDATE,DEBITCOSTCENTRECODE"},
    kOrders,  // FINANCIALJOBISSUES
    kOrders,  // FINANCIALJOBWIPVAR
    // FINANCIALPURCHASEINVOICES
    {"select * from ", " Order By INVOICEBATCHNO", "select * from ", " order By INVOICEBATCHNO"},
    // FINANCIALPURCHASERECEIPTS
    {"select sum(FINANCIALCOST) as "
     "FINANCIALCOST,ORDERNUMBER,SUPPLIER,TRANSACTIONDATE,DEBITCOSTCENTRECODE,CURRENCYCODE,"
     "EXCHANGERATE from ",
     " group by ORDERNUMBER,SUPPLIER,TRANSACTIONDATE,DEBITCOSTCENTRECODE,CURRENCYCODE,EXCHANGERATE"},
    // FINANCIALPURCHASEVAR
    {"select sum(FINANCIALCOST) as FINANCIALCOST,ORDERNUMBER,SUPPLIER,TRANSACTIONDATE,DEBITCOSTCENTRECODE "
     "from ",
     " group by ORDERNUMBER,SUPPLIER,TRANSACTIONDATE,DEBITCOSTCENTRECODE"},
    // FINANCIALSALESCOSTS
    {"select sum(FINANCIALCOST) as "
     "FINANCIALCOST,INVOICENUMBER,INVOICECUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE from ",
     " group by INVOICENUMBER,INVOICECUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE"},
    // FINANCIALSALESFREIGHT: split by tax code on the credit side only
    {"select sum(FINANCIALVALUE) as FINANCIALVALUE, sum(FINANCIALTAX) as "
     "FINANCIALTAX,INVOICENUMBER,INVOICECUSTOMER,"
     "TRANSACTIONDATE,DEBITCOSTCENTRECODE from ",
     " group by INVOICENUMBER,INVOICECUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE",
     "select sum(FINANCIALVALUE) as FINANCIALVALUE, sum(FINANCIALTAX) as "
     "FINANCIALTAX,INVOICENUMBER,INVOICECUSTOMER,"
     "TAXCODE,TRANSACTIONDATE,CREDITCOSTCENTRECODE from ",
     " group by INVOICENUMBER,INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,CREDITCOSTCENTRECODE"},
    // FINANCIALSALESINVOICES
    {"select sum(FINANCIALINCOME) as FINANCIALINCOME, sum(FINANCIALTAX) as "
     "FINANCIALTAX,INVOICENUMBER,TAXCODE,"
     "INVOICECUSTOMER,TRANSACTIONDATE,DEBITCOSTCENTRECODE from ",
     " group by INVOICENUMBER,INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,DEBITCOSTCENTRECODE",
     "select sum(FINANCIALINCOME) as FINANCIALINCOME, sum(FINANCIALTAX) as FINANCIALTAX,INVOICENUMBER,"
     "INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,CREDITCOSTCENTRECODE from ",
     " group by INVOICENUMBER,INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,CREDITCOSTCENTRECODE"},
    kOrders,     // FINANCIALSALESISSUES
    kWholeRows,  // FINANCIALSUPPLIERS
};

const Texts* Find(const QString& table) {
    const int index = ModuleIndex(table);
    return index < 0 ? nullptr : &kTexts[index];
}

QString OnCreditSide(const char* debitText) {
    return QString::fromLatin1(debitText).replace(QStringLiteral("DEBITCOSTCENTRECODE"),
                                                  QStringLiteral("CREDITCOSTCENTRECODE"));
}

bool Is(const QString& table, const char* name) {
    return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString DebitLinesSelect(const QString& sTableName) {
    const Texts* t = Find(sTableName);
    return t ? QString::fromLatin1(t->debitSelect) + sTableName.toUpper() : QString();
}

QString DebitLinesGrouping(const QString& sTableName) {
    const Texts* t = Find(sTableName);
    return t ? QString::fromLatin1(t->debitGrouping) : QString();
}

QString CreditLinesSelect(const QString& sTableName) {
    const Texts* t = Find(sTableName);
    if (!t) return {};
    return (t->creditSelect ? QString::fromLatin1(t->creditSelect) : OnCreditSide(t->debitSelect)) +
           sTableName.toUpper();
}

QString CreditLinesGrouping(const QString& sTableName) {
    const Texts* t = Find(sTableName);
    if (!t) return {};
    return t->creditGrouping ? QString::fromLatin1(t->creditGrouping) : OnCreditSide(t->debitGrouping);
}

QString PostingIdSelect(const QString& sTableName) {
    if (ModuleIndex(sTableName) < 0 || Is(sTableName, "FINANCIALSUPPLIERS")) return {};
    return "select sum(SYSUNIQUEID) as TVLRECID from " + sTableName.toUpper();
}

QStringList PostingWhereLines(const QString& sTableName, bool keyOnly) {
    const QString key = ModuleKeyField(sTableName);
    if (key.isEmpty()) return {};
    QStringList lines{"where " + key + "=:FLT"};
    if (keyOnly || Is(sTableName, "FINANCIALSUPPLIERS")) return lines;
    lines.append(QStringLiteral("and TRANSACTIONDATE=:TRANSDATE"));
    if (Is(sTableName, "FINANCIALSALESINVOICES")) lines.append(QStringLiteral("and TAXCODE=:TAXCODE"));
    return lines;
}

}  // namespace tarvolaqb

/*
 * Builds and runs the staging-database SQL for posting. A module's table name is first resolved
 * through the module catalogue. A per-module LineShape then decides which amount columns are
 * summed and which columns group the lines, with the debit or credit cost centre column put in
 * place of the "@" marker. ListPostingKeys reads the distinct postings of a module, Lines
 * re-queries one posting's aggregated lines filtered by the same key, date and tax code, and
 * PostingId sums the posting's row ids into one number. IsAlreadyPosted and RecordPostingHistory
 * read and write FINANCIALHISTORY, keyed by that number, the catalogue table name and the key
 * value.
 */
#include "engine/PostingQueries.h"

#include <algorithm>

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

// Per module: the summed columns and the columns a posting's lines are
// grouped by; "@" stands for the debit or credit cost centre column.
struct LineShape {
    const char* table;
    const char* sums;
    const char* debitGroup;
    const char* creditGroup;  // when the credit side groups differently
};

// A module absent from this table is read row by row with select * and gets no group by (see
// LinesSelect and LinesGrouping). Only FINANCIALSALESFREIGHT groups its credit side differently,
// adding TAXCODE there.
constexpr LineShape kShapes[] = {
    {"FINANCIALAPPLYDEPOSIT", "sum(FINANCIALVALUE) as FINANCIALVALUE", "DEPOSITNUMBER,CUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALCUSTDEPOSIT", "sum(FINANCIALVALUE) as FINANCIALVALUE", "DEPOSITNUMBER,CUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALAPPLYPAYMENT", "sum(FINANCIALVALUE) as FINANCIALVALUE", "PAYMENTNUMBER,CUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALCUSTPAYMENT", "sum(FINANCIALVALUE) as FINANCIALVALUE", "PAYMENTNUMBER,CUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALASSYISSUES", "sum(FINANCIALCOST) as FINANCIALCOST", "ORDERNUMBER,ASSEMBLYITEMCODE,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALASSYRECEIPTS", "sum(FINANCIALCOST) as FINANCIALCOST", "ORDERNUMBER,ASSEMBLYITEMCODE,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALASSYWIPVAR", "sum(FINANCIALCOST) as FINANCIALCOST", "ORDERNUMBER,ASSEMBLYITEMCODE,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALBANKDEPOSITS", "sum(FINANCIALVALUE) as FINANCIALVALUE", "BANKINGNUMBER,BANKINGREFERENCE,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALINVENTORY", "sum(FINANCIALCOST) as FINANCIALCOST", "TRANSACTIONREFERENCE,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALJOBISSUES", "sum(FINANCIALCOST) as FINANCIALCOST", "ORDERNUMBER,CUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALJOBWIPVAR", "sum(FINANCIALCOST) as FINANCIALCOST", "ORDERNUMBER,CUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALSALESISSUES", "sum(FINANCIALCOST) as FINANCIALCOST", "ORDERNUMBER,CUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALPURCHASERECEIPTS", "sum(FINANCIALCOST) as FINANCIALCOST",
     "ORDERNUMBER,SUPPLIER,TRANSACTIONDATE,@,CURRENCYCODE,EXCHANGERATE", nullptr},
    {"FINANCIALPURCHASEVAR", "sum(FINANCIALCOST) as FINANCIALCOST", "ORDERNUMBER,SUPPLIER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALSALESCOSTS", "sum(FINANCIALCOST) as FINANCIALCOST", "INVOICENUMBER,INVOICECUSTOMER,TRANSACTIONDATE,@", nullptr},
    {"FINANCIALSALESFREIGHT", "sum(FINANCIALVALUE) as FINANCIALVALUE, sum(FINANCIALTAX) as FINANCIALTAX",
     "INVOICENUMBER,INVOICECUSTOMER,TRANSACTIONDATE,@", "INVOICENUMBER,INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,@"},
    {"FINANCIALSALESINVOICES", "sum(FINANCIALINCOME) as FINANCIALINCOME, sum(FINANCIALTAX) as FINANCIALTAX",
     "INVOICENUMBER,INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,@", nullptr},
};

// The two modules that do not post as journals: their postings carry no transaction date and are
// filtered by key alone.
const QString kPurchaseInvoices = QStringLiteral("FINANCIALPURCHASEINVOICES");
const QString kSuppliers = QStringLiteral("FINANCIALSUPPLIERS");

// Returns the catalogue entry's own table name rather than the caller's string, so only catalogue
// names reach the SQL text; an unknown table throws LinkError.
QString CatalogueName(const QString& table) {
    const int index = ModuleIndex(table);
    if (index < 0) throw LinkError(QStringLiteral("Not a module table: %1").arg(table));
    return QLatin1String(Modules()[index].tableName);
}

// Linear search by exact, case-sensitive name; null when the module has no shape.
const LineShape* ShapeOf(const QString& name) {
    for (const LineShape& shape : kShapes)
        if (name == QLatin1String(shape.table)) return &shape;
    return nullptr;
}

// Example: FINANCIALSALESFREIGHT with credit true takes creditGroup and yields
// INVOICENUMBER,INVOICECUSTOMER,TAXCODE,TRANSACTIONDATE,CREDITCOSTCENTRECODE; with credit false,
// or for a module whose creditGroup is null, debitGroup is used and "@" becomes
// DEBITCOSTCENTRECODE.
QString GroupColumns(const LineShape& shape, bool credit) {
    QString group = QLatin1String(credit && shape.creditGroup ? shape.creditGroup : shape.debitGroup);
    return group.replace(QLatin1Char('@'), credit ? QStringLiteral("CREDITCOSTCENTRECODE")
                                                  : QStringLiteral("DEBITCOSTCENTRECODE"));
}

// Every module but purchase invoices and suppliers is a journal module, and only journal postings
// are told apart by transaction date as well as key.
bool IsJournalModule(const QString& name) { return name != kPurchaseInvoices && name != kSuppliers; }

// The where lines of one posting and their parameters.
QString WhereLines(const QString& name, const PostingIdentity& posting, QVariantMap& params) {
    // The key column comes from ModuleKeyField and its value is bound as the FLT parameter, not
    // spliced into the text.
    QString where = QStringLiteral("\nwhere ") + ModuleKeyField(name) + QStringLiteral("=:FLT");
    params.insert(QStringLiteral("FLT"), posting.keyValue);
    // Journals are split by date as well, matching ListPostingKeys, which sets posting.date only
    // for them.
    if (IsJournalModule(name)) {
        where += QStringLiteral("\nand TRANSACTIONDATE=:TRANSDATE");
        params.insert(QStringLiteral("TRANSDATE"), posting.date);
    }
    // Sales invoices group by TAXCODE, so one invoice number can yield one posting per tax code,
    // and each is filtered by its own code.
    if (name == QLatin1String("FINANCIALSALESINVOICES")) {
        where += QStringLiteral("\nand TAXCODE=:TAXCODE");
        params.insert(QStringLiteral("TAXCODE"), posting.taxCode);
    }
    return where;
}

// Copies each result row into a StagedRow column by column under the result's column names, so an
// aggregated alias such as FINANCIALCOST reads like the staged column of that name.
QList<StagedRow> ToStagedRows(const SqlRows& rows) {
    QList<StagedRow> result;
    result.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        StagedRow row;
        for (int c = 0; c < rows.Columns().size(); ++c) row.Set(rows.Columns()[c], rows.Row(i)[c]);
        result.append(row);
    }
    return result;
}

}  // namespace

// Example: FINANCIALINVENTORY on the debit side gives "select sum(FINANCIALCOST) as
// FINANCIALCOST,TRANSACTIONREFERENCE,TRANSACTIONDATE,DEBITCOSTCENTRECODE from FINANCIALINVENTORY".
// The selected group columns are the same ones LinesGrouping puts in its group by, which the
// aggregate needs.
QString LinesSelect(const QString& table, bool credit) {
    const QString name = CatalogueName(table);
    const LineShape* shape = ShapeOf(name);
    if (!shape) return QStringLiteral("select * from ") + name;
    return QStringLiteral("select ") + QLatin1String(shape->sums) + QLatin1Char(',') + GroupColumns(*shape, credit) +
           QStringLiteral(" from ") + name;
}

// Purchase invoices are not aggregated; their lines are ordered by INVOICEBATCHNO so each
// invoice's lines come together. Other modules without a shape get an empty tail.
QString LinesGrouping(const QString& table, bool credit) {
    const QString name = CatalogueName(table);
    if (name == kPurchaseInvoices) return QStringLiteral(" order by INVOICEBATCHNO");
    const LineShape* shape = ShapeOf(name);
    return shape ? QStringLiteral(" group by ") + GroupColumns(*shape, credit) : QString();
}

// Every purchase invoice line, unfiltered and ungrouped, in INVOICEBATCHNO order.
QList<StagedRow> PostingQueries::InvoiceLines() {
    return ToStagedRows(db_.Select(LinesSelect(kPurchaseInvoices, false) + QLatin1Char('\n') +
                                   LinesGrouping(kPurchaseInvoices, false)));
}

// Runs the debit-side query, so there is one result row per key, date, tax code and debit cost
// centre. Rows that differ only in cost centre collapse into one PostingIdentity. The duplicate
// check compares key and tax code without case and dates exactly, and the first appearance keeps
// its place in the order.
QList<PostingIdentity> PostingQueries::ListPostingKeys(const QString& table) {
    const QString name = CatalogueName(table);
    const QString keyField = ModuleKeyField(name);
    const SqlRows rows = db_.Select(LinesSelect(name, false) + QLatin1Char('\n') + LinesGrouping(name, false));
    QList<PostingIdentity> postings;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        PostingIdentity posting{rows.Value(i, keyField).toString(), {}, {}};
        if (IsJournalModule(name)) posting.date = rows.Value(i, QStringLiteral("TRANSACTIONDATE")).toDate();
        if (name == QLatin1String("FINANCIALSALESINVOICES"))
            posting.taxCode = rows.Value(i, QStringLiteral("TAXCODE")).toString();
        const bool seen = std::any_of(postings.cbegin(), postings.cend(), [&](const PostingIdentity& other) {
            return other.keyValue.compare(posting.keyValue, Qt::CaseInsensitive) == 0 && other.date == posting.date &&
                   other.taxCode.compare(posting.taxCode, Qt::CaseInsensitive) == 0;
        });
        if (!seen) postings.append(posting);
    }
    return postings;
}

// The where lines sit between the from clause and the group by. params ends up holding FLT, plus
// TRANSDATE for journals and TAXCODE for sales invoices.
QList<StagedRow> PostingQueries::Lines(const QString& table, const PostingIdentity& posting, bool credit) {
    const QString name = CatalogueName(table);
    QVariantMap params;
    const QString sql = LinesSelect(name, credit) + WhereLines(name, posting, params) + QLatin1Char('\n') +
                        LinesGrouping(name, credit);
    return ToStagedRows(db_.Select(sql, params));
}

QList<StagedRow> PostingQueries::DebitLines(const QString& table, const PostingIdentity& posting) {
    return Lines(table, posting, false);
}

QList<StagedRow> PostingQueries::CreditLines(const QString& table, const PostingIdentity& posting) {
    return Lines(table, posting, true);
}

// Sums SYSUNIQUEID over the posting's rows into one TVLRECID number, which the history stores as
// TARVOLAID. When a group by is appended, each debit cost-centre group gives its own sum and only
// the first result row is read. Purchase invoices get no tail, so their sum covers every matching
// row. No rows gives 0.
double PostingQueries::PostingId(const QString& table, const PostingIdentity& posting) {
    const QString name = CatalogueName(table);
    QVariantMap params;
    QString sql = QStringLiteral("select sum(SYSUNIQUEID) as TVLRECID from ") + name + WhereLines(name, posting, params);
    if (name != kPurchaseInvoices) sql += QLatin1Char('\n') + LinesGrouping(name, false);
    const SqlRows rows = db_.Select(sql, params);
    return rows.isEmpty() ? 0.0 : rows.Value(0, QStringLiteral("TVLRECID")).toDouble();
}

// Suppliers are never reported as already posted. For other modules the result is true only when a
// history row for this id, table and key holds a QUICKBOOKSID found in existingIds, compared
// without case. A history row whose transaction is missing from existingIds does not count.
bool PostingQueries::IsAlreadyPosted(const QString& table, double postingId, const QString& keyValue,
                                     const QStringList& existingIds) {
    const QString name = CatalogueName(table);
    if (name == kSuppliers) return false;
    const SqlRows rows = db_.Select(QStringLiteral("Select QUICKBOOKSID from FINANCIALHISTORY where TARVOLAID=:TARVOLAID\n"
                                                   "and TABLENAME=:TABLENAME and KEYVALUE=:KEYVALUE"),
                                    {{QStringLiteral("TARVOLAID"), postingId},
                                     {QStringLiteral("TABLENAME"), name},
                                     {QStringLiteral("KEYVALUE"), keyValue}});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (existingIds.contains(rows.Value(i, QStringLiteral("QUICKBOOKSID")).toString(), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Inserts one history row per call; nothing here looks for an earlier row with the same values.
// The table name is stored in its catalogue spelling, the same form IsAlreadyPosted looks up.
void PostingQueries::RecordPostingHistory(const QString& txnId, const QString& table, double postingId,
                                          const QString& keyValue) {
    const QVariantMap params{{QStringLiteral("QUICKBOOKSID"), txnId},
                             {QStringLiteral("TARVOLAID"), postingId},
                             {QStringLiteral("TABLENAME"), CatalogueName(table)},
                             {QStringLiteral("KEYVALUE"), keyValue}};
    db_.Execute(QStringLiteral("Insert into FINANCIALHISTORY (QUICKBOOKSID,TARVOLAID,TABLENAME,KEYVALUE) "
                               "values(:QUICKBOOKSID,:TARVOLAID,:TABLENAME,:KEYVALUE)"),
                params);
}

}  // namespace tarvolaqb

/*
 * Counts, per module and code column, how many staged rows use each code and their summed amount,
 * by one grouped query per column built from the module catalogue. CodeColumns picks which columns
 * to check for a module's posting kind; CollectCodeUses runs the queries and appends
 * CollectCreditTax's supplier-credit totals last.
 */
#include "store/staging/CodeUsage.h"

#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {
namespace {

// A column of a module whose values are codes of one kind.
struct CodeColumn {
    const char* column;
    CodeKind kind;
    bool blankIsCode;  // a blank value is sent as an empty reference, so it is checked too
};

// Vendor modules check supplier and credit term and skip blanks; purchase invoice modules check
// four columns, counting blanks except for the supplier; every other kind is treated as a journal
// with both cost centres.
QList<CodeColumn> CodeColumns(const ModuleInfo& module) {
    if (module.kind == PostingKind::Vendor)
        return {{"SUPPLIER", CodeKind::Supplier, false}, {"CREDITTERM", CodeKind::Terms, false}};
    if (module.kind == PostingKind::BillOrVendorCredit)
        return {{"DEBITCOSTCENTRECODE", CodeKind::CostCentre, true},
                {"TAXCODE", CodeKind::TaxCode, true},
                {"CREDITTERM", CodeKind::Terms, true},
                {"SUPPLIER", CodeKind::Supplier, false}};
    QList<CodeColumn> columns{{"DEBITCOSTCENTRECODE", CodeKind::CostCentre, true},
                              {"CREDITCOSTCENTRECODE", CodeKind::CostCentre, true}};
    // A taxed journal module is a sales one; a blank tax code on a sales line sends no tax item.
    if (module.taxed) columns.append({"TAXCODE", CodeKind::TaxCode, false});
    return columns;
}

}  // namespace

QList<CodeUse> CollectCodeUses(StagingDatabase& db, const QStringList& modules, const QDate& cutover) {
    QList<CodeUse> uses;
    for (const QString& module : modules) {
        const ModuleInfo* info = FindModule(module);
        if (!info) continue;  // only the catalogue's own names reach the SQL text
        const QString table = QLatin1String(info->tableName);
        const QString value = QLatin1String(info->valueField);
        // Vendor tables have no TRANSACTIONDATE, so the cutover filter applies only to other
        // kinds.
        const bool dated = info->kind != PostingKind::Vendor;
        const bool filtered = dated && cutover.isValid();
        for (const CodeColumn& column : CodeColumns(*info)) {
            const QString code = QLatin1String(column.column);
            // Example: for code column SUPPLIER, value field AMT, table T and a valid cutover this
            // is "select SUPPLIER, count(*), sum(AMT) from T where TRANSACTIONDATE >= :CUTOVER
            // group by SUPPLIER"; without a value field the amount column is the constant 0.
            const QString sql =
                QStringLiteral("select %1, count(*), %2 from %3%4 group by %1")
                    .arg(code, value.isEmpty() ? QStringLiteral("0") : QStringLiteral("sum(%1)").arg(value),
                         table, filtered ? QStringLiteral(" where TRANSACTIONDATE >= :CUTOVER") : QString());
            const SqlRows rows =
                db.Select(sql, filtered ? QVariantMap{{QStringLiteral("CUTOVER"), cutover}} : QVariantMap{});
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const QVariantList& row = rows.Row(r);
                // Null and all-blank groups both come out as empty text and each is skipped unless
                // blankIsCode, so one module can report more than one blank entry.
                const QString text = row.value(0).toString().trimmed();
                if (text.isEmpty() && !column.blankIsCode) continue;
                uses.append({column.kind,
                             text,
                             {table, row.value(1).toInt(), RoundAmount(row.value(2).toDouble(), 2)}});
            }
        }
    }
    uses.append(CollectCreditTax(db, modules, cutover));
    return uses;
}

QList<CodeUse> CollectCreditTax(StagingDatabase& db, const QStringList& modules, const QDate& cutover) {
    QList<CodeUse> uses;
    for (const QString& module : modules) {
        const ModuleInfo* info = FindModule(module);
        // Only purchase invoice modules are looked at for supplier credits.
        if (!info || info->kind != PostingKind::BillOrVendorCredit) continue;
        const QString table = QLatin1String(info->tableName);
        // Only lines with non-zero FINANCIALTAX are counted, grouped by INVOICEBATCHNO; the
        // cutover filter applies whenever the cutover is valid, since these tables are dated.
        const QString sql =
            QStringLiteral(
                "select INVOICEBATCHNO, count(*), sum(FINANCIALTAX) from %1 where "
                "FINANCIALTAX <> 0%2 group by INVOICEBATCHNO")
                .arg(table,
                     cutover.isValid() ? QStringLiteral(" and TRANSACTIONDATE >= :CUTOVER") : QString());
        const SqlRows rows = db.Select(
            sql, cutover.isValid() ? QVariantMap{{QStringLiteral("CUTOVER"), cutover}} : QVariantMap{});
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QVariantList& row = rows.Row(r);
            const QString key = row.value(0).toString().trimmed();
            // Batch numbers IsSupplierCredit rejects are dropped; the kept key is the trimmed
            // text.
            if (!IsSupplierCredit(key)) continue;
            uses.append({CodeKind::SupplierCredit,
                         key,
                         {table, row.value(1).toInt(), RoundAmount(row.value(2).toDouble(), 2)}});
        }
    }
    return uses;
}

}  // namespace tarvolaqb

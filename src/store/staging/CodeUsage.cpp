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

QList<CodeColumn> CodeColumns(const QString& table) {
    const QString name = table.toUpper();
    if (name == QLatin1String("FINANCIALSUPPLIERS"))
        return {{"SUPPLIER", CodeKind::Supplier, false}, {"CREDITTERM", CodeKind::Terms, false}};
    if (name == QLatin1String("FINANCIALPURCHASEINVOICES"))
        return {{"DEBITCOSTCENTRECODE", CodeKind::CostCentre, true}, {"TAXCODE", CodeKind::TaxCode, true},
                {"CREDITTERM", CodeKind::Terms, true}, {"SUPPLIER", CodeKind::Supplier, false}};
    QList<CodeColumn> columns{{"DEBITCOSTCENTRECODE", CodeKind::CostCentre, true},
                              {"CREDITCOSTCENTRECODE", CodeKind::CostCentre, true}};
    // A blank tax code on a sales line sends no tax item.
    if (name == QLatin1String("FINANCIALSALESINVOICES") || name == QLatin1String("FINANCIALSALESFREIGHT"))
        columns.append({"TAXCODE", CodeKind::TaxCode, false});
    return columns;
}

}  // namespace

QList<CodeUse> CollectCodeUses(StagingDatabase& db, const QStringList& modules, const QDate& cutover) {
    QList<CodeUse> uses;
    for (const QString& module : modules) {
        const int index = ModuleIndex(module);
        if (index < 0) continue;  // only the catalogue's own names reach the SQL text
        const QString table = QLatin1String(Modules()[index].tableName);
        const QString value = ModuleValueField(table);
        const bool dated = ModulePostingKind(table) != PostingKind::Vendor;
        const bool filtered = dated && cutover.isValid();
        for (const CodeColumn& column : CodeColumns(table)) {
            const QString code = QLatin1String(column.column);
            const QString sql = QStringLiteral("select %1, count(*), %2 from %3%4 group by %1")
                                    .arg(code, value.isEmpty() ? QStringLiteral("0") : QStringLiteral("sum(%1)").arg(value),
                                         table, filtered ? QStringLiteral(" where TRANSACTIONDATE >= :CUTOVER") : QString());
            const SqlRows rows = db.Select(sql, filtered ? QVariantMap{{QStringLiteral("CUTOVER"), cutover}} : QVariantMap{});
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const QVariantList& row = rows.Row(r);
                const QString text = row.value(0).toString().trimmed();
                if (text.isEmpty() && !column.blankIsCode) continue;
                uses.append({column.kind, text,
                             {table, row.value(1).toInt(), RoundAmount(row.value(2).toDouble(), 2)}});
            }
        }
    }
    return uses;
}

}  // namespace tarvolaqb

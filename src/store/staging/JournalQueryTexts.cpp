#include "store/staging/JournalQueryTexts.h"

#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

enum class Side { Debit, Credit };

QString Text(const char* text) {
    return QString::fromLatin1(text);
}

bool SplitsByTaxCode(const ModuleInfo& module, Side side) {
    return module.taxCodeSplit == TaxCodeSplit::Postings ||
           (module.taxCodeSplit == TaxCodeSplit::CreditLines && side == Side::Credit);
}

// The columns one journal line of a side stands for: the key, the name, the
// tax code where it splits that side, the date, the side's cost centre and
// the module's further line fields.
QStringList LineFields(const ModuleInfo& module, Side side) {
    QStringList fields{Text(module.keyField)};
    if (module.nameField) fields << Text(module.nameField);
    if (SplitsByTaxCode(module, side)) fields << QStringLiteral("TAXCODE");
    fields << QStringLiteral("TRANSACTIONDATE");
    fields << (side == Side::Debit ? QStringLiteral("DEBITCOSTCENTRECODE")
                                   : QStringLiteral("CREDITCOSTCENTRECODE"));
    if (module.furtherLineFields) fields << Text(module.furtherLineFields);
    return fields;
}

// The select names the grouped columns after the module's sums. On the debit
// side a posting per tax code names its tax code straight after the key: the
// columns are read by name, and the statement keeps the text it always had.
QString Select(const ModuleInfo& module, Side side) {
    const QString from = QStringLiteral("from ") + Text(module.tableName);
    if (module.kind != PostingKind::JournalEntry) return QStringLiteral("select * ") + from;
    const QString value = Text(module.valueField);
    QString sums = QStringLiteral("sum(") + value + QStringLiteral(") as ") + value;
    if (module.taxed) sums += QStringLiteral(", sum(FINANCIALTAX) as FINANCIALTAX");
    QStringList fields = LineFields(module, side);
    if (side == Side::Debit && module.taxCodeSplit == TaxCodeSplit::Postings)
        fields.move(fields.indexOf(QStringLiteral("TAXCODE")), 1);
    return QStringLiteral("select ") + sums + QLatin1Char(',') + fields.join(QLatin1Char(',')) +
           QLatin1Char(' ') + from;
}

QString Grouping(const ModuleInfo& module, Side side) {
    switch (module.kind) {
        case PostingKind::JournalEntry:
            return QStringLiteral(" group by ") + LineFields(module, side).join(QLatin1Char(','));
        // A bill reads every line of the module, in the order of its key (the
        // two texts differ in letter case only, as they always have).
        case PostingKind::BillOrVendorCredit:
            return (side == Side::Debit ? QStringLiteral(" Order By ") : QStringLiteral(" order By ")) +
                   Text(module.keyField);
        case PostingKind::Vendor:
            break;
    }
    return {};
}

}  // namespace

QString DebitLinesSelect(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? Select(*module, Side::Debit) : QString();
}

QString DebitLinesGrouping(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? Grouping(*module, Side::Debit) : QString();
}

QString CreditLinesSelect(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? Select(*module, Side::Credit) : QString();
}

QString CreditLinesGrouping(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    return module ? Grouping(*module, Side::Credit) : QString();
}

QString PostingIdSelect(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    if (!module || module->kind == PostingKind::Vendor) return {};
    return QStringLiteral("select sum(SYSUNIQUEID) as TVLRECID from ") + Text(module->tableName);
}

// The posting id of every debit group of a journal module, with the grouped
// columns that name its posting.
QString PostingIdsOfModuleSelect(const QString& sTableName) {
    const ModuleInfo* module = FindModule(sTableName);
    if (!module || module->kind != PostingKind::JournalEntry) return {};
    return QStringLiteral("select sum(SYSUNIQUEID) as TVLRECID,") +
           LineFields(*module, Side::Debit).join(QLatin1Char(',')) + QStringLiteral(" from ") +
           Text(module->tableName);
}

QStringList PostingWhereLines(const QString& sTableName, bool keyOnly) {
    const ModuleInfo* module = FindModule(sTableName);
    if (!module) return {};
    QStringList lines{QStringLiteral("where ") + Text(module->keyField) + QStringLiteral("=:FLT")};
    if (keyOnly || module->kind == PostingKind::Vendor) return lines;
    lines.append(QStringLiteral("and TRANSACTIONDATE=:TRANSDATE"));
    if (module->taxCodeSplit == TaxCodeSplit::Postings) lines.append(QStringLiteral("and TAXCODE=:TAXCODE"));
    return lines;
}

}  // namespace tarvolaqb

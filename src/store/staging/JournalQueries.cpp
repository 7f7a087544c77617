/*
 * Builds each module's aggregation statements from the texts in JournalQueryTexts and runs them on
 * the staging database. The per-posting queries bind a PostingKey through the same where lines, so
 * DebitLines, CreditLines and PostingId select the same rows. ListPostingKeys reads the module's
 * debit groups once and yields those keys in first-seen order. The Module* and Invoice* calls run
 * without a where clause, reading a whole module in one pass.
 */
#include "store/staging/JournalQueries.h"

#include <QSet>

#include "core/ModuleCatalogue.h"
#include "store/staging/JournalQueryTexts.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

bool IsSuppliers(const QString& table) {
    return ModulePostingKind(table) == PostingKind::Vendor;
}

// An empty where list adds no lines and an empty grouping adds none, so a supplier statement is
// just its select.
QString Statement(const QString& select, const QStringList& where, const QString& grouping) {
    QStringList lines{select};
    lines << where;
    if (!grouping.isEmpty()) lines << grouping;
    return lines.join(u'\n');
}

// Binds exactly the placeholders PostingWhereLines writes. Suppliers get no TRANSDATE, and an
// invalid date binds as null. TAXCODE is bound only for modules posting per tax code.
QVariantMap Parameters(const QString& table, const PostingKey& key) {
    QVariantMap params{{"FLT", key.keyValue}};
    if (!IsSuppliers(table))
        params.insert("TRANSDATE",
                      key.transactionDate.isValid() ? QVariant(key.transactionDate) : QVariant());
    if (ModulePostsPerTaxCode(table)) params.insert("TAXCODE", key.taxCode);
    return params;
}

// A query with no rows gives a null QVariant, not an error.
QVariant FirstValue(const SqlRows& rows) {
    return rows.isEmpty() ? QVariant() : rows.Row(0).value(0);
}

}  // namespace

QString JournalQueries::DebitLinesSql(const QString& table) {
    return Statement(DebitLinesSelect(table), PostingWhereLines(table), DebitLinesGrouping(table));
}

QString JournalQueries::CreditLinesSql(const QString& table) {
    return Statement(CreditLinesSelect(table), PostingWhereLines(table), CreditLinesGrouping(table));
}

// Grouped like the debit lines, so that its first row covers the first debit group.
QString JournalQueries::PostingIdSql(const QString& table) {
    return Statement(PostingIdSelect(table), PostingWhereLines(table), DebitLinesGrouping(table));
}

QList<PostingKey> JournalQueries::ListPostingKeys(const QString& table, const QDate& today) {
    // No where lines: every debit group of the module comes back, one row per group.
    const SqlRows rows = db_.Select(Statement(DebitLinesSelect(table), {}, DebitLinesGrouping(table)));
    const int key = rows.ColumnIndex(ModuleKeyField(table));
    const int date = rows.ColumnIndex("TRANSACTIONDATE");
    // A tax index of -1 leaves every key's tax code empty.
    const int tax = ModulePostsPerTaxCode(table) ? rows.ColumnIndex("TAXCODE") : -1;

    QList<PostingKey> keys;
    QSet<QString> seen;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList& row = rows.Row(i);
        PostingKey k{row.value(key).toString(), IsSuppliers(table) ? today : row.value(date).toDate(),
                     tax < 0 ? QString() : row.value(tax).toString()};
        // Keys are told apart exactly as the where lines will select them.
        const QString identity =
            QStringList{k.keyValue, k.transactionDate.toString(Qt::ISODate), k.taxCode}.join(QChar(0x1f));
        // Duplicates, such as supplier rows that all share today's date, keep only their first
        // occurrence.
        if (seen.contains(identity)) continue;
        seen.insert(identity);
        keys.append(k);
    }
    return keys;
}

SqlRows JournalQueries::ModuleDebitLines(const QString& table) {
    return db_.Select(Statement(DebitLinesSelect(table), {}, DebitLinesGrouping(table)));
}

SqlRows JournalQueries::ModuleCreditLines(const QString& table) {
    return db_.Select(Statement(CreditLinesSelect(table), {}, CreditLinesGrouping(table)));
}

// Grouped like ModuleDebitLines, so each posting's id row lines up with its first debit group.
SqlRows JournalQueries::ModulePostingIds(const QString& table) {
    return db_.Select(Statement(PostingIdsOfModuleSelect(table), {}, DebitLinesGrouping(table)));
}

SqlRows JournalQueries::DebitLines(const QString& table, const PostingKey& key) {
    return db_.Select(DebitLinesSql(table), Parameters(table, key));
}

SqlRows JournalQueries::CreditLines(const QString& table, const PostingKey& key) {
    return db_.Select(CreditLinesSql(table), Parameters(table, key));
}

QVariant JournalQueries::PostingId(const QString& table, const PostingKey& key) {
    return FirstValue(db_.Select(PostingIdSql(table), Parameters(table, key)));
}

SqlRows JournalQueries::InvoiceLines() {
    const QString invoices = ModuleTableOfKind(PostingKind::BillOrVendorCredit);
    return db_.Select(Statement(DebitLinesSelect(invoices), {}, DebitLinesGrouping(invoices)));
}

QVariant JournalQueries::InvoicePostingId(const QString& invoiceBatchNo) {
    const QString invoices = ModuleTableOfKind(PostingKind::BillOrVendorCredit);
    // Key-only where lines with no grouping: the sum covers every line of the batch number, and
    // only :FLT is bound.
    return FirstValue(db_.Select(Statement(PostingIdSelect(invoices), PostingWhereLines(invoices, true), {}),
                                 {{"FLT", invoiceBatchNo}}));
}

SqlRows JournalQueries::InvoicePostingIds() {
    const QString invoices = ModuleTableOfKind(PostingKind::BillOrVendorCredit);
    const QString key = ModuleKeyField(invoices);
    // The key field is both selected and grouped by, giving one TVLRECID per invoice batch number.
    return db_.Select(
        QStringLiteral("select %1, sum(SYSUNIQUEID) as TVLRECID from %2 group by %1").arg(key, invoices));
}

}  // namespace tarvolaqb

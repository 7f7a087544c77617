/*
 * Groups the rows of one module query by posting so that each posting's rows are found by a hash
 * lookup instead of another query. The constructor finds the key and date columns, and the tax
 * code column when the module posts per tax code. It files each usable row under an identity
 * string. Identity builds that string for filing and for lookup alike, so the two always agree.
 */
#include "store/staging/PostingRowIndex.h"

#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

namespace {

// Only spaces are stripped: "AB  " and "AB" give the same identity, while " AB" keeps its leading
// blank.
QString WithoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    text.truncate(end);
    return text;
}

}  // namespace

PostingRowIndex::PostingRowIndex(const QString& table, SqlRows rows)
    : rows_(std::move(rows)), perTaxCode_(ModulePostsPerTaxCode(table)) {
    const int key = rows_.ColumnIndex(ModuleKeyField(table));
    const int date = rows_.ColumnIndex(QStringLiteral("TRANSACTIONDATE"));
    const int tax = perTaxCode_ ? rows_.ColumnIndex(QStringLiteral("TAXCODE")) : -1;
    // When a needed column is absent, byPosting_ stays empty and every RowsOf call returns no
    // rows.
    if (key < 0 || date < 0 || (perTaxCode_ && tax < 0)) return;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const QVariantList& row = rows_.Row(i);
        if (row.value(key).isNull() || !row.value(date).toDate().isValid() ||
            (tax >= 0 && row.value(tax).isNull()))
            continue;
        // Indexes are appended in ascending order, so each posting's list keeps the order of the
        // query.
        byPosting_[Identity({row.value(key).toString(), row.value(date).toDate(),
                             tax >= 0 ? row.value(tax).toString() : QString()})]
            .append(i);
    }
}

QString PostingRowIndex::Identity(const PostingKey& key) const {
    QString identity =
        WithoutTrailingBlanks(key.keyValue) + QChar(0x1f) + key.transactionDate.toString(Qt::ISODate);
    if (perTaxCode_) identity += QChar(0x1f) + WithoutTrailingBlanks(key.taxCode);
    return identity;
}

QList<qsizetype> PostingRowIndex::RowsOf(const PostingKey& key) const {
    // A dateless posting matches nothing, just as rows with an invalid date were never filed.
    if (!key.transactionDate.isValid()) return {};
    return byPosting_.value(Identity(key));
}

}  // namespace tarvolaqb

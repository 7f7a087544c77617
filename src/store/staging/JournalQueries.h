#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "store/firebird/SqlRows.h"
#include "store/staging/PostingKey.h"

namespace tarvolaqb {

class StagingDatabase;

// Runs the aggregation queries on the staged rows of a module. Each query is
// prepared once and reused, and every per-posting query selects by the
// posting's identity, which the posting indexes cover.
class JournalQueries {
public:
    explicit JournalQueries(StagingDatabase& db) : db_(db) {}

    // The module's postings, each once (keys equal in every item), in the
    // order in which the debit query returns their first row. For suppliers
    // the date of every key is `today`.
    QList<PostingKey> ListPostingKeys(const QString& sTableName, const QDate& today = QDate::currentDate());

    // One posting's debit and credit lines, and its TVLRECID (the sum of
    // SYSUNIQUEID over the rows of the first debit group; null when the
    // posting has no rows). For suppliers DebitLines gives the supplier's rows.
    SqlRows DebitLines(const QString& sTableName, const PostingKey& key);
    SqlRows CreditLines(const QString& sTableName, const PostingKey& key);
    QVariant PostingId(const QString& sTableName, const PostingKey& key);

    // A whole journal module at once: every posting's debit lines, credit
    // lines and posting ids (PostingRowIndex finds a posting's rows in them,
    // the first posting-id row of a posting being its TVLRECID).
    SqlRows ModuleDebitLines(const QString& sTableName);
    SqlRows ModuleCreditLines(const QString& sTableName);
    SqlRows ModulePostingIds(const QString& sTableName);

    // Purchase invoices: every line ordered by invoice batch number, and the
    // TVLRECID of one invoice batch number (all its lines).
    SqlRows InvoiceLines();
    QVariant InvoicePostingId(const QString& invoiceBatchNo);
    // Every invoice batch number with its TVLRECID (INVOICEBATCHNO, TVLRECID).
    SqlRows InvoicePostingIds();

    // The statement texts, lines joined by line breaks (for logs and tests).
    static QString DebitLinesSql(const QString& sTableName);
    static QString CreditLinesSql(const QString& sTableName);
    static QString PostingIdSql(const QString& sTableName);

private:
    StagingDatabase& db_;
};

}  // namespace tarvolaqb

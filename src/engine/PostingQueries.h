#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/RunStore.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

// The posting queries of the run on the staging database: a module's
// postings, the aggregated debit and credit lines of one posting (summed per
// cost centre), its TVLRECID, and the posting history. Every table name is
// checked against the catalogue before it joins an SQL text.
class PostingQueries {
public:
    explicit PostingQueries(StagingDatabase& db) : db_(db) {}

    QList<StagedRow> InvoiceLines();
    QList<PostingIdentity> ListPostingKeys(const QString& table);
    QList<StagedRow> DebitLines(const QString& table, const PostingIdentity& posting);
    QList<StagedRow> CreditLines(const QString& table, const PostingIdentity& posting);
    double PostingId(const QString& table, const PostingIdentity& posting);

    bool IsAlreadyPosted(const QString& table, double postingId, const QString& keyValue,
                         const QStringList& existingIds);
    void RecordPostingHistory(const QString& txnId, const QString& table, double postingId, const QString& keyValue);

private:
    QList<StagedRow> Lines(const QString& table, const PostingIdentity& posting, bool credit);

    StagingDatabase& db_;
};

// The texts of one module: its debit (or credit) select and grouping lines.
QString LinesSelect(const QString& table, bool credit);
QString LinesGrouping(const QString& table, bool credit);

}  // namespace tarvolaqb

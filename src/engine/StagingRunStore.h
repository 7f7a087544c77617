#pragma once

#include <functional>
#include <vector>

#include "core/UserInterface.h"
#include "engine/PostingQueries.h"
#include "engine/RunStore.h"
#include "store/BatchTableSet.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

// The run's store on the real staging database: the batch file read through
// the batch table set, its tables staged, the posting queries and history,
// the statuses and the rejected rows.
class StagingRunStore : public RunStore {
public:
    StagingRunStore(StagingDatabase& db, UserInterface& ui, std::function<QString()> inPath)
        : db_(db), ui_(ui), inPath_(std::move(inPath)), queries_(db) {}

    void RegisterBatch(const QString& fileName) override;
    void OpenBatch(const QString& path) override;
    QStringList StageBatch(const QString& fileName) override;
    EarliestDates FindEarliestDates(const QStringList& modules) override;

    QList<StagedRow> InvoiceLines() override { return queries_.InvoiceLines(); }
    QList<PostingIdentity> ListPostingKeys(const QString& table) override { return queries_.ListPostingKeys(table); }
    QList<StagedRow> DebitLines(const QString& table, const PostingIdentity& posting) override {
        return queries_.DebitLines(table, posting);
    }
    QList<StagedRow> CreditLines(const QString& table, const PostingIdentity& posting) override {
        return queries_.CreditLines(table, posting);
    }
    double PostingId(const QString& table, const PostingIdentity& posting) override {
        return queries_.PostingId(table, posting);
    }
    bool IsAlreadyPosted(const QString& table, double postingId, const QString& keyValue,
                         const QStringList& existingIds) override {
        return queries_.IsAlreadyPosted(table, postingId, keyValue, existingIds);
    }
    void RecordPostingHistory(const QString& txnId, const QString& table, double postingId,
                              const QString& keyValue) override {
        queries_.RecordPostingHistory(txnId, table, postingId, keyValue);
    }

    void SetTransactionStatus(const QString& table, const PostingIdentity& posting, const QString& message) override;
    QList<RejectedRow> InvalidRows(const QString& table) override;

private:
    // Copies one table's rows into its staging table, in one transaction.
    void StageTable(const BatchTable& table, const QString& fileName);

    StagingDatabase& db_;
    UserInterface& ui_;
    std::function<QString()> inPath_;
    PostingQueries queries_;
    std::vector<BatchTable> tables_;
};

// The loader's check of a table stream before it is read: the signature and
// a version of at least 5; raises the loader's error texts.
void CheckBatchStream(const QByteArray& stream);

}  // namespace tarvolaqb

#pragma once

#include <QHash>
#include <optional>
#include <vector>

#include "core/UserInterface.h"
#include "engine/RunStore.h"
#include "store/BatchTableSet.h"
#include "store/staging/CodeUsage.h"
#include "store/staging/EditionAnswers.h"
#include "store/staging/JournalQueries.h"
#include "store/staging/PostingHistory.h"
#include "store/staging/PostingMemory.h"
#include "store/staging/PostingRowIndex.h"
#include "store/staging/StagingDatabase.h"
#include "store/staging/StatusWriteBack.h"

namespace tarvolaqb {

// The remembered postings on the real staging database.
class StagingRememberedPostings : public RememberedPostings {
public:
    explicit StagingRememberedPostings(StagingDatabase& db, PostingMemory& memory)
        : db_(db), memory_(memory) {}

    QList<RememberedPosting> PostingsOfBatch(const QString& batchNumber) override {
        return memory_.PostingsOfBatch(batchNumber);
    }
    QList<RememberedPosting> PostingsOfBatchFile(const QString& fileName) override {
        return memory_.PostingsOfBatchFile(fileName);
    }
    QList<RememberedPosting> PostingsDatedBetween(const QString& from, const QString& to) override {
        return memory_.PostingsDatedBetween(from, to);
    }
    QList<RememberedBatch> Batches() override { return memory_.Batches(); }
    bool BatchRegistered(const QString& batchNumber) override { return memory_.BatchRegistered(batchNumber); }
    void MarkUndoStarted(const QString& messageSetId) override { memory_.MarkUndoStarted(messageSetId); }
    void MarkUndone(const QString& messageSetId) override { memory_.MarkUndone(messageSetId); }
    QList<HistoryPosting> PostingsBeforeMemory() override { return tarvolaqb::PostingsBeforeMemory(db_); }
    std::optional<bool> EditionRefused(const QString& companyFile, const QString& element) override {
        return tarvolaqb::EditionRefused(db_, companyFile, element);
    }
    void RememberEditionAnswer(const QString& companyFile, const QString& element, bool refused,
                               const QDateTime& at) override {
        tarvolaqb::RememberEditionAnswer(db_, companyFile, element, refused, at);
    }

private:
    StagingDatabase& db_;
    PostingMemory& memory_;
};

// The run's store on the real staging database: the batch table set, the
// loader, the aggregation queries, the posting history and the status
// write-back of the staging store. A journal module's lines and posting ids
// are read once for all its postings, and the history ids gathered with a
// batch's validation data answer its history checks: a posting costs no
// query before its add.
class StagingRunStore : public RunStore {
public:
    StagingRunStore(StagingDatabase& db, UserInterface& ui)
        : db_(db),
          loader_(db, ui),
          queries_(db),
          history_(db),
          memory_(db),
          remembered_(db, memory_),
          messageSets_(db, history_, &memory_),
          statuses_(db) {}

    RememberedPostings& Remembered() override { return remembered_; }

    void SetCompanyFile(const QString& companyFile) override { memory_.SetCompanyFile(companyFile); }
    bool BatchFileUndone(const QString& fileName) override { return memory_.BatchFileUndone(fileName); }
    void RegisterBatch(const QString& fileName) override {
        statuses_.RegisterBatch(fileName);
        memory_.SetBatch(fileName);
        ForgetBatchRows();
    }
    void OpenBatch(const QString& path) override;
    QStringList StageBatch(const QString& batchFilePath) override;
    RecordedIds RecordedIdsOfBatch(const QStringList& modules) override;
    void SetExistingIds(const QStringList& billIds, const QStringList& journalIds) override;
    QList<CodeUse> CodeUses(const QStringList& modules, const QDate& cutover) override {
        return CollectCodeUses(db_, modules, cutover);
    }

    QList<StagedRow> InvoiceLines() override;
    QList<PostingKey> ListPostingKeys(const QString& table) override {
        return queries_.ListPostingKeys(table);
    }
    QList<StagedRow> DebitLines(const QString& table, const PostingKey& key) override;
    QList<StagedRow> CreditLines(const QString& table, const PostingKey& key) override;
    QVariant PostingId(const QString& table, const PostingKey& key) override;

    bool IsAlreadyPosted(const QString& table, const QString& keyValue, const QVariant& postingId) override;
    void RecordPostingHistory(const QString& txnId, const QString& table, const QVariant& postingId,
                              const QString& keyValue) override {
        history_.RecordPostingHistory(txnId, table, postingId, keyValue);
    }

    void OpenMessageSet(const PendingMessageSet& set) override { messageSets_.Open(set); }
    void SettleMessageSet(const PendingMessageSet& set, bool accepted, const QString& txnId,
                          const TxnVersion& version) override {
        messageSets_.Settle(set, accepted, txnId, version);
    }
    void FlushMessageSets() override { messageSets_.Flush(); }
    QList<PendingMessageSet> OpenMessageSets() override { return messageSets_.Pending(); }

    void SetTransactionStatus(const QString& table, const PostingKey& key, RowStatus status,
                              const QString& message) override {
        statuses_.SetTransactionStatus(table, key, status, message);
    }
    QList<RejectedRow> InvalidRows(const QString& table) override { return statuses_.InvalidRows(table); }

private:
    // One journal module's lines, read once for all its postings.
    struct ModuleLines {
        QString table;
        PostingRowIndex debit;
        PostingRowIndex credit;
        QList<StagedRow> debitRows;  // debit's and credit's rows as the flows read them
        QList<StagedRow> creditRows;
    };
    // The module's lines (one module at a time) and posting ids (every
    // module of the batch: the validation data asks them before the first
    // posting); null for a module whose postings are not journals.
    const ModuleLines* LinesOfModule(const QString& table);
    const PostingRowIndex* IdsOfModule(const QString& table);
    void ForgetBatchRows();

    StagingDatabase& db_;
    BatchLoader loader_;
    JournalQueries queries_;
    PostingHistory history_;
    PostingMemory memory_;
    StagingRememberedPostings remembered_;
    MessageSetLedger messageSets_;
    StatusWriteBack statuses_;
    std::vector<BatchTable> tables_;
    AccountingIdSet billIds_;
    AccountingIdSet journalIds_;
    std::optional<ModuleLines> lines_;
    QHash<QString, PostingRowIndex> ids_;
    std::optional<QHash<QString, QVariant>> invoiceIds_;
    // The history's ids of each posting of the batch, by RecordedKey.
    QHash<QString, QStringList> recorded_;
};

}  // namespace tarvolaqb

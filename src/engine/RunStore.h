#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/PreflightFinding.h"
#include "engine/RememberedPostings.h"
#include "gateway/StagedRow.h"
#include "store/staging/BatchLoader.h"
#include "store/staging/MessageSetLedger.h"
#include "store/staging/PostingKey.h"
#include "store/staging/RowStatus.h"

namespace tarvolaqb {

// Accounting ids (TxnIDs) of a batch's postings: those of purchase invoices
// (bills and vendor credits) and those of every other module (journal entries).
struct RecordedIds {
    QStringList billIds;
    QStringList journalIds;
};

// What a run needs from the staging database: the batch's registration and
// staging, the posting queries, the posting history, the statuses and the
// rejected rows. A posting travels as a PostingKey, whole, from the listing
// to the status write-back.
class RunStore {
public:
    virtual ~RunStore() = default;

    // The postings the link remembers, for the undo and the reconciliation.
    virtual RememberedPostings& Remembered() = 0;

    // The company file this run posts to: remembered with each posting.
    virtual void SetCompanyFile(const QString& companyFile) = 0;
    // Whether an undo took every posting of this batch file out again: a
    // batch file of that name in History then no longer stands for a batch
    // the company file holds.
    virtual bool BatchFileUndone(const QString& fileName) = 0;
    // Notes the batch file's name in FINANCIALMASTER.
    virtual void RegisterBatch(const QString& fileName) = 0;
    // Reads the batch file; throws LinkError with the reader's message when
    // it cannot be read.
    virtual void OpenBatch(const QString& path) = 0;
    // Empties and refills every staging table of the batch just opened, in
    // the batch's column order; the modules with rows (CREDITTERMS never)
    // in that order. A table the loader cannot read is reported by the
    // loader and stops the run (RunStopped).
    virtual QStringList StageBatch(const QString& batchFilePath) = 0;
    // The accounting ids the posting history holds for the postings of these
    // modules of the staged batch: the only ones the company file is asked about.
    virtual RecordedIds RecordedIdsOfBatch(const QStringList& modules) = 0;
    // Those of the recorded ids that the company file still holds.
    virtual void SetExistingIds(const QStringList& billIds, const QStringList& journalIds) = 0;
    // Every code the staged modules use from the cutover on, with rows and
    // amount per module (the pre-flight check's input).
    virtual QList<CodeUse> CodeUses(const QStringList& modules, const QDate& cutover) = 0;

    // Every purchase-invoice line, ordered by invoice batch number.
    virtual QList<StagedRow> InvoiceLines() = 0;
    // The postings of a module in the order of its debit query, each once.
    virtual QList<PostingKey> ListPostingKeys(const QString& table) = 0;
    // The aggregated debit and credit lines of one posting; for suppliers
    // the supplier's staged rows come back as debit lines.
    virtual QList<StagedRow> DebitLines(const QString& table, const PostingKey& key) = 0;
    virtual QList<StagedRow> CreditLines(const QString& table, const PostingKey& key) = 0;
    // TVLRECID of the posting; purchase invoices are named by the key value alone.
    virtual QVariant PostingId(const QString& table, const PostingKey& key) = 0;

    // Whether the history holds an id for the posting that is still among
    // the existing ids of the company file.
    virtual bool IsAlreadyPosted(const QString& table, const QString& keyValue,
                                 const QVariant& postingId) = 0;
    virtual void RecordPostingHistory(const QString& txnId, const QString& table, const QVariant& postingId,
                                      const QString& keyValue) = 0;

    // Error recovery: a posting's add is recorded with its message set id
    // before it leaves (committed at once). Its outcome (the history row when
    // accepted, the record's end) is committed with the next record opened or
    // by FlushMessageSets, so that a posting costs one commit.
    virtual void OpenMessageSet(const PendingMessageSet& set) = 0;
    // The version the package answered for an accepted add is remembered with it.
    virtual void SettleMessageSet(const PendingMessageSet& set, bool accepted, const QString& txnId,
                                  const TxnVersion& version) = 0;
    virtual void FlushMessageSets() = 0;
    // The sets an interrupted run left open, oldest first.
    virtual QList<PendingMessageSet> OpenMessageSets() = 0;

    // Marks every staged row of the posting with the status and the message
    // (cut to 300 characters); committed at once.
    virtual void SetTransactionStatus(const QString& table, const PostingKey& key, RowStatus status,
                                      const QString& message) = 0;
    // The module's rows marked "Transaction Invalid".
    virtual QList<RejectedRow> InvalidRows(const QString& table) = 0;
};

}  // namespace tarvolaqb

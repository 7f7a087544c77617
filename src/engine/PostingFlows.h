#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "engine/ModuleProgress.h"
#include "engine/PostingRecovery.h"
#include "engine/PostingTally.h"
#include "engine/RunStore.h"
#include "gateway/Gateway.h"
#include "settings/MappingLookups.h"

namespace tarvolaqb {

inline const QString kRecordExists = QStringLiteral("Record exists in Reckon");
inline const QString kTransactionDateMissing = QStringLiteral("Transaction date is missing");
inline const QString kJournalNotInBalance = QStringLiteral(
    "There was an error when saving a General Journal transaction.  Reckon error message: Transaction not in "
    "balance.");

// What the posting flows share with the run for the batch being posted.
struct BatchState {
    QString batchNumber;
    int rowBase = 0;
    bool failed = false;
    // The batch's outcome record, tallied posting by posting; none in a test
    // that does not look at it.
    BatchOutcome* outcome = nullptr;
};

// Posts the modules of one batch: purchase invoices line by line into bills
// and vendor credits, every other module posting by posting into journal
// entries or vendors. A bill, vendor credit or journal entry is built as a
// PostingValue from the staged rows; the gateway writes the request from it,
// and error recovery, the posting memory and the tally read it. Each posting is checked against the posting
// history first; a success is recorded there, a rejection on the grid, in the module's error list and on the
// staged rows. Bills, vendor credits and journals are sent with error recovery (PostingRecovery).
class PostingFlows {
public:
    PostingFlows(RunStore& store, Gateway& gateway, const MappingLookups& mappings, UserInterface& ui,
                 QString programFolder)
        : store_(store),
          gateway_(gateway),
          mappings_(mappings),
          ui_(ui),
          programFolder_(std::move(programFolder)),
          recovery_(store, gateway) {}

    // Records dated before this day are not posted; a null date lets all through.
    void SetCutover(const QDate& cutover) { cutover_ = cutover; }

    // Posts module h of the batch (table) and fills its grid row.
    void PostModule(int h, const QString& table, BatchState& batch);

    // Before a run sends anything: the postings an interrupted run may have
    // left in the company file go into the history (see PostingRecovery).
    int ResolveInterruptedPostings() { return recovery_.ResolveOpenSets(); }

private:
    void PostPurchaseInvoices(const QString& table, ModuleProgress& progress, BatchState& batch);
    void PostPostings(const QString& table, ModuleProgress& progress, BatchState& batch);
    void SendInvoice(const QString& table, const QString& key, const PostingValue& invoice,
                     const QVariant& postingId, ModuleProgress& progress, BatchState& batch);
    PostingValue BuildJournal(const QString& table, const QList<StagedRow>& debitLines,
                              const QList<StagedRow>& creditLines, const BatchState& batch);
    void RecordError(const QString& table, const PostingKey& posting, const QString& message, bool rejection,
                     ModuleProgress& progress, BatchState& batch);
    bool PassesCutover(const StagedRow& row) const;
    void TallyJournalRows(const QString& table, const PostingKey& posting);
    void TallyJournalRow(const StagedRow& row, bool debit);

    RunStore& store_;
    Gateway& gateway_;
    const MappingLookups& mappings_;
    UserInterface& ui_;
    QString programFolder_;
    QDate cutover_;
    PostingRecovery recovery_;
    PostingTally tally_;
};

}  // namespace tarvolaqb

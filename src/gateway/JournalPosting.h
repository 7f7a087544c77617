#pragma once

#include <QString>
#include <QStringList>

#include "gateway/PostingOptions.h"
#include "gateway/PostingValue.h"
#include "gateway/RequestChannel.h"
#include "gateway/StagedRow.h"
#include "gateway/VendorSync.h"
#include "settings/MappingLookups.h"

namespace tarvolaqb {

// General journal entries: one per journal posting, a line per debit row and
// per credit row of the aggregation queries, tax carried on the lines of the
// taxed modules; and the ids of the entries the company file already holds.
class JournalPosting {
public:
    JournalPosting(RequestChannel& channel, const MappingLookups& mappings, QString programFolder)
        : channel_(channel), mappings_(mappings), programFolder_(std::move(programFolder)) {}

    void SetOptions(const PostingOptions& options) { options_ = options; }

    // The line of a journal posting for an aggregated row (its FINANCIALTAX
    // and TAXCODE carry the tax of a taxed module): the gross amount on a
    // receivable or payable account, else the net amount with the tax beside
    // it; the link's customer or vendor on a receivable or payable account;
    // the cost centre's class when classes are used.
    PostingLine JournalLine(bool debit, const QString& costCentreCode, const QString& accountFullName,
                            const QString& table, double amount, const QString& memo,
                            const StagedRow& row) const;
    // Writes the journal entry into the request document.
    void WriteJournal(const PostingValue& journal);

    // The request built piece by piece: a journal without lines, then one
    // line at a time.
    void StartJournal(const QString& txnDate, const QString& refNumber);
    void AddJournalDebitLine(const QString& costCentreCode, const QString& accountFullName,
                             const QString& table, double amount, const QString& memo, const StagedRow& row);
    void AddJournalCreditLine(const QString& costCentreCode, const QString& accountFullName,
                              const QString& table, double amount, const QString& memo, const StagedRow& row);
    // Whether the journal being built has a line (one will be sent).
    bool HasLines() const;
    // Sends the journal; the value is the new TxnID. A journal without a line
    // (every row preceded the cutover) is not sent: beforeCutover, no value.
    PostResult SendJournal();

    // Rebuilds the existing journal ids: those of the given ids (the ones the
    // posting history holds for the batch) that are still journal entries in
    // the company file. No query for an empty list.
    void LoadExistingJournalIDs(const QStringList& recordedIds);
    QStringList& ExistingJournalIds() { return existingJournalIds_; }

private:
    void AddLine(bool debit, const QString& costCentreCode, const QString& accountFullName,
                 const QString& table, double amount, const QString& memo, const StagedRow& row);

    RequestChannel& channel_;
    const MappingLookups& mappings_;
    QString programFolder_;
    PostingOptions options_;
    QStringList existingJournalIds_;
};

// The line memo of a journal row of this module, in the module's memo form:
// the memo words of the catalogue, or for bills name + " - " + key. For a
// table without a memo form the current text comes back unchanged.
QString BuildJournalMemo(const QString& table, const QString& batchNumber, const StagedRow& row,
                         const QString& current = {});
// The rounded amount of a row: the module's value field to 2 decimals; 0 for
// suppliers and for names outside the catalogue.
double GetJournalValue(const QString& table, const StagedRow& row);

}  // namespace tarvolaqb

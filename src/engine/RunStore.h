#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "gateway/StagedRow.h"

namespace tarvolaqb {

// One posting of a module as the run carries it from the listing to the
// status write-back: the key field's value, its transaction date (journal
// modules) and its tax code (Sales Invoices). Kept whole, never as a comma
// text, so a key holding a comma or a date in any regional form survives.
struct PostingIdentity {
    QString keyValue;
    QDate date;
    QString taxCode;

    bool operator==(const PostingIdentity&) const = default;
};

// The earliest transaction dates of the staged batch, which bound the
// validation queries: purchase invoices, and every other journal module.
struct EarliestDates {
    QDate purchaseInvoices;
    QDate otherModules;
};

// One staged row marked "Transaction Invalid", as the result file returns it.
struct RejectedRow {
    QVariant batchFileNo;
    QVariant sysUniqueId;
    QString status;
    QString message;
};

// What a run needs from the staging database: the batch's registration and
// staging, the posting queries, the posting history, the statuses and the
// rejected rows. Everything goes to the real staging database; the run
// driver and the posting flows only see these operations.
class RunStore {
public:
    virtual ~RunStore() = default;

    // Notes the batch file's name in FINANCIALMASTER.
    virtual void RegisterBatch(const QString& fileName) = 0;
    // Reads the batch file; throws LinkError with the reader's message when
    // it cannot be read.
    virtual void OpenBatch(const QString& path) = 0;
    // Empties and refills every staging table of the batch just opened, in
    // the batch's column order; the modules with rows (CREDITTERMS never)
    // in that order. A table the loader cannot read is reported by the
    // loader and stops the run (RunStopped).
    virtual QStringList StageBatch(const QString& fileName) = 0;
    virtual EarliestDates FindEarliestDates(const QStringList& modules) = 0;

    // Every purchase-invoice line, ordered by invoice batch number.
    virtual QList<StagedRow> InvoiceLines() = 0;
    // The postings of a module in the order of its debit query, each once.
    virtual QList<PostingIdentity> ListPostingKeys(const QString& table) = 0;
    // The aggregated debit and credit lines of one posting; for suppliers
    // the supplier's staged rows come back as debit lines.
    virtual QList<StagedRow> DebitLines(const QString& table, const PostingIdentity& posting) = 0;
    virtual QList<StagedRow> CreditLines(const QString& table, const PostingIdentity& posting) = 0;
    // TVLRECID of the posting: the sum of SYSUNIQUEID over its rows (for a
    // journal, over the first debit group). Purchase invoices use the key only.
    virtual double PostingId(const QString& table, const PostingIdentity& posting) = 0;

    // Whether the history holds an id for the posting that is still among
    // the existing ids of the company file.
    virtual bool IsAlreadyPosted(const QString& table, double postingId, const QString& keyValue,
                                 const QStringList& existingIds) = 0;
    virtual void RecordPostingHistory(const QString& txnId, const QString& table, double postingId,
                                      const QString& keyValue) = 0;

    // Marks every staged row of the posting with the status the message
    // calls for; committed at once.
    virtual void SetTransactionStatus(const QString& table, const PostingIdentity& posting,
                                      const QString& message) = 0;
    // The module's rows marked "Transaction Invalid".
    virtual QList<RejectedRow> InvalidRows(const QString& table) = 0;
};

}  // namespace tarvolaqb

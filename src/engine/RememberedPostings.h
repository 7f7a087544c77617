#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "store/staging/PostingMemory.h"
#include "store/staging/PostingsInRange.h"

namespace tarvolaqb {

// What the undo and the reconciliation read and mark of the postings the
// link remembers, and what it keeps of the package's edition: the run store's side for them, so that neither
// reaches the staging database's classes itself.
class RememberedPostings {
public:
    virtual ~RememberedPostings() = default;

    virtual QList<RememberedPosting> PostingsOfBatch(const QString& batchNumber) = 0;
    virtual QList<RememberedPosting> PostingsOfBatchFile(const QString& fileName) = 0;
    // Transaction dates YYYY-MM-DD, both included.
    virtual QList<RememberedPosting> PostingsDatedBetween(const QString& from, const QString& to) = 0;
    // Every batch remembered or registered, newest first.
    virtual QList<RememberedBatch> Batches() = 0;
    virtual bool BatchRegistered(const QString& batchNumber) = 0;
    virtual void MarkUndoStarted(const QString& messageSetId) = 0;
    virtual void MarkUndone(const QString& messageSetId) = 0;
    // The postings of the history made before the link remembered them.
    virtual QList<HistoryPosting> PostingsBeforeMemory() = 0;
    // What the package's edition answered when an element was asked, per
    // company file: nothing when it never was.
    virtual std::optional<bool> EditionRefused(const QString& companyFile, const QString& element) = 0;
    virtual void RememberEditionAnswer(const QString& companyFile, const QString& element, bool refused,
                                       const QDateTime& at) = 0;
};

}  // namespace tarvolaqb

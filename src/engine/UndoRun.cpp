#include "engine/UndoRun.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "engine/BatchFolder.h"
#include "engine/CompanyFileMatch.h"
#include "gateway/TxnDelete.h"
#include "gateway/TxnLookup.h"

namespace tarvolaqb {

namespace {

const QString kVendorsStay = QStringLiteral(
    "Suppliers the batch added or changed stay in Reckon; only its purchase invoices, supplier credits "
    "and general journal entries are undone.");

// The company file's answer about each posting's transaction (version and
// amounts), read in lists of ids per kind as the reconciliation reads them.
QHash<QString, TxnLookup> ReadHeld(RequestChannel& channel, const QList<RememberedPosting>& postings) {
    QHash<QString, QStringList> idsByKind;
    for (const RememberedPosting& posting : postings) idsByKind[posting.txnKind].append(posting.txnId);
    QHash<QString, TxnLookup> held;
    for (auto it = idsByKind.cbegin(); it != idsByKind.cend(); ++it)
        held.insert(it.key(), LookUpTxns(channel, it.key(), it.value()));
    return held;
}

// The amount as Reckon shows it: a bill's amount due and a supplier credit's
// amount with GST (a credit takes off what is owed), a journal's debit
// total; what was posted when Reckon did not answer it.
void SetAmount(UndoEntry& entry, const RememberedPosting& posting, const AnsweredTxn* held) {
    const bool payable = posting.txnKind != QLatin1String("JournalEntry");
    if (held && payable && held->payablesGiven) {
        entry.amount = held->payables;
        entry.amountFromReckon = true;
    } else if (held && !payable && held->amountsGiven) {
        entry.amount = held->debit;
        entry.amountFromReckon = true;
    } else {
        entry.amount =
            posting.txnKind == QLatin1String("VendorCredit") ? -posting.debitTotal : posting.debitTotal;
    }
}

}  // namespace

UndoRequest UndoRequestFromArguments(const QStringList& arguments) {
    UndoRequest request;
    if (arguments.size() < 2 || arguments.size() > 4) return request;
    if (arguments.at(0).compare(QLatin1String("UNDO"), Qt::CaseInsensitive) != 0) return request;
    const QString batch = arguments.at(1).trimmed();
    if (batch.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) {
        request.batchFile = batch;
        request.batchNumber = BatchNumberFromFileName(batch);
    } else {
        request.batchNumber = batch;
    }
    // CHECK comes right after the batch (the run mode reads it there), FORCE last.
    int next = 2;
    if (arguments.size() > next &&
        arguments.at(next).compare(QLatin1String("CHECK"), Qt::CaseInsensitive) == 0) {
        request.check = true;
        ++next;
    }
    if (arguments.size() > next &&
        arguments.at(next).compare(QLatin1String("FORCE"), Qt::CaseInsensitive) == 0) {
        request.force = true;
        ++next;
    }
    request.valid = next == arguments.size() && !batch.isEmpty();
    return request;
}

UndoEntry UndoRun::EntryOf(const RememberedPosting& posting) const {
    UndoEntry entry;
    entry.table = posting.tableName;
    entry.caption = ModuleCaption(posting.tableName);
    if (entry.caption.isEmpty()) entry.caption = posting.tableName;
    entry.key = posting.keyValue;
    entry.txnKind = posting.txnKind;
    entry.txnId = posting.txnId;
    entry.txnDate = posting.txnDate;
    entry.debitTotal = posting.debitTotal;
    return entry;
}

QList<RememberedPosting> UndoRun::PostingsOf(const UndoRequest& request) {
    if (!request.batchFile.isEmpty()) return memory_.PostingsOfBatchFile(request.batchFile);
    return memory_.PostingsOfBatch(request.batchNumber);
}

// The postings must have gone to the company file the settings name now: an
// undo against another would find them "already gone" and let the batch be
// posted twice. One whose company file was not recorded is taken as the
// current one's only when asked to (FORCE, or confirmed in the window).
void UndoRun::CheckCompanyFile(const QList<RememberedPosting>& postings, bool force) {
    QStringList others;
    int notRecorded = 0;
    int fromRuns = 0;
    for (const RememberedPosting& posting : postings) {
        if (posting.IsUndone()) continue;
        QString companyFile = posting.companyFile;
        if (companyFile.isEmpty() && olderRuns_) {
            companyFile = olderRuns_->Of(posting.batchFile);
            if (!companyFile.isEmpty()) ++fromRuns;
        }
        if (companyFile.isEmpty())
            ++notRecorded;
        else if (!SameCompanyFile(companyFile, record_.companyFile) && !others.contains(companyFile))
            others.append(companyFile);
    }
    if (fromRuns > 0)
        record_.notes.append(
            QStringLiteral("The company file of %1 posted before the link recorded it is taken from "
                           "the report of the run that posted them.")
                .arg(fromRuns == 1 ? QStringLiteral("1 posting")
                                   : QStringLiteral("%1 postings").arg(fromRuns)));
    if (!others.isEmpty())
        throw LinkError(
            QStringLiteral("Batch No %1 was posted to the company file %2, but the settings now name "
                           "%3. Nothing was deleted or renamed: undo it with the settings naming "
                           "that company file.")
                .arg(record_.batchNumber, others.join(QStringLiteral(", ")), record_.companyFile));
    record_.companyNotRecorded = notRecorded;
    if (notRecorded > 0 && !force)
        throw LinkError(
            QStringLiteral("Batch No %1: company file not recorded for %2 of its postings (posted "
                           "before the link remembered it). Nothing was deleted or renamed. If "
                           "they went to %3, undo again with FORCE.")
                .arg(record_.batchNumber)
                .arg(notRecorded)
                .arg(record_.companyFile));
}

void UndoRun::Undo(const UndoRequest& request) {
    record_.batchNumber = request.batchNumber;
    record_.check = request.check;
    const QList<RememberedPosting> postings = PostingsOf(request);
    if (postings.isEmpty()) {
        if (request.batchFile.isEmpty() && memory_.BatchRegistered(request.batchNumber))
            record_.beforeMemory = true;
        else
            record_.unknownBatch = true;
        if (!request.batchFile.isEmpty()) record_.batchFiles = {request.batchFile};
        return;
    }
    QList<RememberedPosting> pending;
    QSet<QString> files;
    for (const RememberedPosting& posting : postings) {
        files.insert(posting.batchFile);
        if (posting.IsUndone())
            ++record_.undoneBefore;
        else
            pending.append(posting);
    }
    record_.batchFiles = QStringList(files.begin(), files.end());
    record_.batchFiles.sort();
    // One number, several batch files (TVL_1001.dat, GL_1001.dat): each is
    // its own batch and is undone alone, by its name.
    if (record_.batchFiles.size() > 1)
        throw LinkError(QStringLiteral("Batch No %1 names several batch files: %2. Undo one of them by its "
                                       "name, for example: tarvolaqb UNDO %3")
                            .arg(request.batchNumber, record_.batchFiles.join(QStringLiteral(", ")),
                                 record_.batchFiles.first()));
    CheckCompanyFile(postings, request.force);
    Settle(pending);
    record_.notes.append(kVendorsStay);
    if (!request.check) RenameArchivedBatches(postings);
}

void UndoRun::Settle(const QList<RememberedPosting>& pending) {
    const QHash<QString, TxnLookup> lookups = ReadHeld(channel_, pending);
    QString silence;  // why Reckon stopped answering; nothing more is sent after it
    for (const RememberedPosting& posting : pending) {
        UndoEntry entry = EntryOf(posting);
        const TxnLookup& lookup = *lookups.constFind(posting.txnKind);
        const AnsweredTxn* found = lookup.Find(posting.txnId);
        SetAmount(entry, posting, found);
        if (!lookup.Checked(posting.txnId)) {
            // A refused read is never taken for a transaction gone.
            entry.outcome = UndoOutcome::LeftNoAnswer;
            entry.message = lookup.refusal;
        } else if (!found) {
            entry.outcome = UndoOutcome::AlreadyGone;
            if (!record_.check) memory_.MarkUndone(posting.messageSetId);
        } else if (posting.editSequence.isEmpty()) {
            entry.outcome = UndoOutcome::LeftUnversioned;
        } else if (found->editSequence != posting.editSequence) {
            entry.outcome = UndoOutcome::LeftChanged;
            entry.message =
                QStringLiteral("changed in Reckon at %1 since it was posted").arg(found->timeModified);
        } else if (record_.check) {
            entry.outcome = UndoOutcome::WouldDelete;
        } else if (!silence.isEmpty()) {
            entry.outcome = UndoOutcome::LeftNoAnswer;
            entry.message = silence;
        } else {
            // Remembered before it leaves: an undo that dies before the answer
            // is settled by the next one, which finds the transaction gone.
            memory_.MarkUndoStarted(posting.messageSetId);
            const DeleteOutcome outcome = DeleteTransaction(channel_, posting.txnKind, posting.txnId);
            entry.statusCode = outcome.statusCode;
            if (outcome.deleted || outcome.notFound) {
                memory_.MarkUndone(posting.messageSetId);
                entry.outcome = outcome.deleted ? UndoOutcome::Deleted : UndoOutcome::AlreadyGone;
            } else if (outcome.reached) {
                entry.outcome = UndoOutcome::LeftRefused;
                entry.message = outcome.message;
            } else {
                entry.outcome = UndoOutcome::LeftNoAnswer;
                entry.message = outcome.message;
                silence = outcome.message;
            }
        }
        record_.entries.append(entry);
    }
}

// The archived batch file takes another name, so that the same file exported
// again is processed instead of being taken for a batch already done.
void UndoRun::RenameArchivedBatches(const QList<RememberedPosting>& postings) {
    const bool anyUndone = record_.undoneBefore > 0 || record_.Count(UndoOutcome::Deleted) > 0 ||
                           record_.Count(UndoOutcome::AlreadyGone) > 0;
    if (!anyUndone) return;
    QSet<QString> files;
    for (const RememberedPosting& posting : postings) files.insert(posting.batchFile);
    const QString stamp = clock_().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const QString& fileName : files) {
        const QString archived = HistoryFolder(inPath_) + fileName;
        if (fileName.isEmpty() || !QFile::exists(archived)) continue;
        const QString renamed = archived + QStringLiteral(".undone-") + stamp;
        QFile file(archived);
        if (file.rename(renamed)) {
            record_.notes.append(
                QStringLiteral("The archived batch file %1 is now %2: the batch may be exported again.")
                    .arg(fileName, renamed.section(QLatin1Char('/'), -1)));
        } else {
            // The undo did not finish: the next undo renames it, and a run
            // knows the batch undone from the link's memory meanwhile.
            record_.notRenamed.append(QStringLiteral("%1 (%2)").arg(archived, file.errorString()));
            record_.notes.append(
                QStringLiteral("The archived batch file %1 could not be renamed: %2. Undo the batch again "
                               "once History is writable; a run takes the batch exported again meanwhile, "
                               "as the link knows it undone.")
                    .arg(archived, file.errorString()));
        }
    }
}

}  // namespace tarvolaqb

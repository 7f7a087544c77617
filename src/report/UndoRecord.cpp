/*
 * Builds an undo's wording and verdicts from its entries and flags: the text for each entry,
 * totals for each kind, the outcome word, the exit status, the title, the summary and the log
 * lines. Left folds the four Left outcomes into one test that Kinds, LeftCount and the verdicts
 * share. OutcomeText, ExitStatus and Summary test the flags in one order: stopped, unknownBatch,
 * beforeMemory, then postings left.
 */
#include "report/UndoRecord.h"

#include "report/RunRecord.h"

namespace tarvolaqb {

// Any other kind is returned as given, so an unexpected kind still shows in the lines.
QString KindWords(const QString& txnKind) {
    if (txnKind == QLatin1String("Bill")) return QStringLiteral("Purchase Invoices");
    if (txnKind == QLatin1String("VendorCredit")) return QStringLiteral("Supplier Credits");
    if (txnKind == QLatin1String("JournalEntry")) return QStringLiteral("General Journal");
    return txnKind;
}

namespace {

// A batch number as given, cut short where it is longer than any the link keeps.
QString ShortBatchNumber(const QString& batchNumber) {
    // A number of 41 characters or more keeps its first 40 and gains "...", making 43; only the
    // unknown-batch summaries use it.
    constexpr int kLongest = 40;
    return batchNumber.size() <= kLongest ? batchNumber : batchNumber.left(kLongest) + QStringLiteral("...");
}

QString EntryLine(const UndoEntry& entry) {
    // The amount is labelled "in Reckon" or "as posted" according to amountFromReckon; Reckon's
    // message or the link's reason follows only when present.
    QString line = entry.OutcomeText() + QStringLiteral(": ") + entry.caption + QLatin1Char(' ') + entry.key +
                   QStringLiteral(" (") + KindWords(entry.txnKind) + QLatin1Char(' ') + entry.txnId +
                   QStringLiteral(", ") + entry.txnDate + QStringLiteral(", ") + FormatMoney(entry.amount) +
                   (entry.amountFromReckon ? QStringLiteral(" in Reckon") : QStringLiteral(" as posted")) +
                   QLatin1Char(')');
    if (!entry.message.isEmpty()) line += QStringLiteral(": ") + entry.message;
    return line;
}

QString KindLine(const UndoKindTotals& kind, bool check) {
    // With check, the count is worded "would be deleted", since Kinds files WouldDelete postings
    // under deleted.
    return QStringLiteral("%1: %2 %3 (%4), %5 left (%6), %7 already gone")
        .arg(kind.words)
        .arg(kind.deleted)
        .arg(check ? QStringLiteral("would be deleted") : QStringLiteral("deleted"))
        .arg(FormatMoney(kind.amountDeleted))
        .arg(kind.left)
        .arg(FormatMoney(kind.amountLeft))
        .arg(kind.alreadyGone);
}

}  // namespace

bool UndoEntry::Left() const {
    return outcome == UndoOutcome::LeftChanged || outcome == UndoOutcome::LeftUnversioned ||
           outcome == UndoOutcome::LeftRefused || outcome == UndoOutcome::LeftNoAnswer;
}

QString UndoEntry::OutcomeText() const {
    switch (outcome) {
        case UndoOutcome::Deleted:
            return QStringLiteral("Deleted");
        case UndoOutcome::WouldDelete:
            return QStringLiteral("Would be deleted");
        case UndoOutcome::AlreadyGone:
            return QStringLiteral("Already gone");
        case UndoOutcome::LeftChanged:
            return QStringLiteral("Left, changed in Reckon since it was posted");
        case UndoOutcome::LeftUnversioned:
            return QStringLiteral("Left, its version in Reckon was not recorded when it was posted");
        case UndoOutcome::LeftRefused:
            return QStringLiteral("Left, refused by Reckon");
        case UndoOutcome::LeftNoAnswer:
            return QStringLiteral("Left, Reckon did not answer");
    }
    return {};
}

// Groups entries by txnKind in the order each kind is first met. Left postings add to left and
// amountLeft, already-gone ones add only to alreadyGone with no amount, and every other outcome,
// Deleted or WouldDelete, adds to deleted and amountDeleted. Example: a deleted bill of 110 and a
// refused bill of 50 give one Purchase Invoices total with 1 deleted (110) and 1 left (50).
QList<UndoKindTotals> UndoRecord::Kinds() const {
    QList<UndoKindTotals> kinds;
    for (const UndoEntry& entry : entries) {
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const UndoKindTotals& kind) { return kind.txnKind == entry.txnKind; });
        if (it == kinds.end()) {
            kinds.append({entry.txnKind, KindWords(entry.txnKind)});
            // The iterator is taken again after append, since append can move the list's storage.
            it = kinds.end() - 1;
        }
        if (entry.Left()) {
            ++it->left;
            it->amountLeft += entry.amount;
        } else if (entry.outcome == UndoOutcome::AlreadyGone) {
            ++it->alreadyGone;
        } else {
            ++it->deleted;
            it->amountDeleted += entry.amount;
        }
    }
    return kinds;
}

int UndoRecord::Count(UndoOutcome outcome) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [outcome](const UndoEntry& entry) {
        return entry.outcome == outcome;
    }));
}

int UndoRecord::LeftCount() const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const UndoEntry& entry) { return entry.Left(); }));
}

// Postings left are reported before archive files left unrenamed, so the notRenamed wording shows
// only when nothing was left.
QString UndoRecord::OutcomeText() const {
    if (stopped) return QStringLiteral("stopped");
    if (unknownBatch) return QStringLiteral("unknown batch");
    if (beforeMemory) return QStringLiteral("not undoable");
    if (LeftCount() > 0) return QStringLiteral("completed with postings left");
    if (!notRenamed.isEmpty()) return QStringLiteral("completed, archived batch file not renamed");
    return QStringLiteral("completed");
}

// An unknown batch gives 1; not undoable, postings left and unrenamed archive files each give 3.
int UndoRecord::ExitStatus() const {
    if (stopped) return StoppedExitStatus();
    if (unknownBatch) return 1;
    return beforeMemory || LeftCount() > 0 || !notRenamed.isEmpty() ? 3 : 0;
}

QString UndoRecord::Title() const {
    return (check ? QStringLiteral("Undo check of Batch No: ") : QStringLiteral("Undo of Batch No: ")) +
           batchNumber;
}

QString UndoRecord::Noun() const {
    return check ? QStringLiteral("undo check") : QStringLiteral("undo");
}

QString UndoRecord::FileSuffix() const {
    return check ? QStringLiteral("_undo_check") : QStringLiteral("_undo");
}

QString UndoRecord::Summary() const {
    const UndoRecord& record = *this;
    const QString what =
        record.check ? QStringLiteral("Undo check of Batch No: ") : QStringLiteral("Undo of Batch No: ");
    if (record.stopped) return StoppedSummary();
    // An unknown batch named by file quotes the first entry of batchFiles, and both it and the
    // number are cut by ShortBatchNumber.
    if (record.unknownBatch && !record.batchFiles.isEmpty())
        return what + ShortBatchNumber(record.batchNumber) +
               QStringLiteral(": the link knows no batch file %1.")
                   .arg(ShortBatchNumber(record.batchFiles.first()));
    if (record.unknownBatch)
        return what + ShortBatchNumber(record.batchNumber) +
               QStringLiteral(": the link knows no batch of this number.");
    if (record.beforeMemory)
        return what + record.batchNumber +
               QStringLiteral(
                   ": not undoable: posted before this version of the link remembered its postings.");
    // Example: 3 deleted, 2 left and none gone read "Undo of Batch No: 1001 completed with
    // postings left: 3 deleted, 2 left, 0 already gone". With check, only WouldDelete postings are
    // counted; otherwise only Deleted ones are.
    QString summary =
        what + record.batchNumber + QLatin1Char(' ') + record.OutcomeText() +
        QStringLiteral(": %1 %2, %3 left, %4 already gone")
            .arg(record.check ? record.Count(UndoOutcome::WouldDelete) : record.Count(UndoOutcome::Deleted))
            .arg(record.check ? QStringLiteral("would be deleted") : QStringLiteral("deleted"))
            .arg(record.LeftCount())
            .arg(record.Count(UndoOutcome::AlreadyGone));
    if (!record.notRenamed.isEmpty())
        summary +=
            QStringLiteral("; not renamed in History: ") + record.notRenamed.join(QStringLiteral(", "));
    return summary;
}

QStringList UndoRecord::LogLines() const {
    const UndoRecord& record = *this;
    QStringList lines;
    // Entries come first, then one totals line per kind, then the earlier-undone count only when
    // it is above 0, and the notes last.
    for (const UndoEntry& entry : record.entries) lines.append(EntryLine(entry));
    for (const UndoKindTotals& kind : record.Kinds()) lines.append(KindLine(kind, record.check));
    if (record.undoneBefore > 0)
        lines.append(QStringLiteral("Undone before: %1 postings").arg(record.undoneBefore));
    lines.append(record.notes);
    return lines;
}

}  // namespace tarvolaqb

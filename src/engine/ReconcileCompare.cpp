/*
 * Compares one posting the link made with what the company file now answers, and gives the outcome
 * a status and a list of readable changes. The posting's identity and both version stamps are
 * copied first. The status is then chosen in a fixed order: undone, could not check, deleted, and
 * finally field by field. An amount difference outranks every other edit, and an edit outranks a
 * match.
 */
#include "engine/ReconcileCompare.h"

#include "core/RunHelpers.h"

namespace tarvolaqb {

namespace {

// Two amounts are equal when RoundAmount gives the same value for both, so float noise below that
// rounding is no change.
bool SameCents(double a, double b) {
    return RoundAmount(a) == RoundAmount(b);
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// For example Change("date", "2024-01-31", "2024-02-01") gives "date 2024-01-31 -> 2024-02-01".
QString Change(const QString& what, const QString& before, const QString& after) {
    return QStringLiteral("%1 %2 -> %3").arg(what, before, after);
}

}  // namespace

ReconciledPosting ComparePosting(const PostedTxn& posted, bool checked, const AnsweredTxn* held) {
    ReconciledPosting result;
    result.table = posted.table;
    result.caption = posted.caption;
    result.key = posted.key;
    result.batchNumber = posted.batchNumber;
    result.txnKind = posted.txnKind;
    result.txnId = posted.txnId;
    result.txnDate = posted.txnDate;
    result.remembered = posted.remembered;
    result.posted = posted.amounts;
    result.editSequencePosted = posted.editSequence;
    result.timeModifiedPosted = posted.timeModified;
    if (held) {
        result.held = true;
        result.editSequenceNow = held->editSequence;
        result.timeModifiedNow = held->timeModified;
        result.heldAmounts = held->amountsGiven;
        result.now = {held->debit, held->credit};
        result.gstKnown = held->linesGiven;
        result.gstNow = held->gst;
        result.payablesKnown = held->payablesGiven;
        result.payablesNow = held->payables;
        // A posting remembered without a date takes the date the company file gives.
        if (result.txnDate.isEmpty()) result.txnDate = held->txnDate;
    }
    // The link's own undo comes first: the transaction is meant to be gone.
    if (posted.undone) {
        // An undone posting is judged only by presence: still held means the undo did not take.
        result.status = held ? ReconcileStatus::UndoneStillHeld : ReconcileStatus::Undone;
        return result;
    }
    // This is tested before absence: a refused query says nothing about whether the transaction is
    // gone.
    if (!checked) {
        result.status = ReconcileStatus::CouldNotCheck;
        return result;
    }
    if (!held) {
        result.status = ReconcileStatus::Deleted;
        return result;
    }
    // The fields the link remembers are named; the version numbers only
    // tell that something changed, and go to the report's JSON.
    const bool versionMoved = (!posted.editSequence.isEmpty() && held->editSequence != posted.editSequence) ||
                              (!posted.timeModified.isEmpty() && !held->timeModified.isEmpty() &&
                               held->timeModified != posted.timeModified);
    // The date counts as changed only when both sides have one.
    if (!posted.txnDate.isEmpty() && !held->txnDate.isEmpty() && held->txnDate != posted.txnDate)
        result.changes << Change(QStringLiteral("date"), posted.txnDate, held->txnDate);
    // An empty remembered reference is not compared, but a remembered reference that the company
    // file now has blank counts as a change.
    if (!posted.refNumber.isEmpty() && held->refNumber != posted.refNumber)
        result.changes << Change(QStringLiteral("reference number"), posted.refNumber, held->refNumber);
    // Blanks at the ends are not an edit: the package keeps what it was sent.
    if (posted.lineCount > 0 && held->memoGiven && held->memo.trimmed() != posted.memo.trimmed())
        result.changes << Change(QStringLiteral("memo"), Quoted(posted.memo), Quoted(held->memo));
    // Memo and line count are compared only when the posting remembered its lines (lineCount above
    // 0) and the package returned lines.
    if (posted.lineCount > 0 && held->linesGiven && held->lineCount != posted.lineCount)
        result.changes << Change(QStringLiteral("lines"), QString::number(posted.lineCount),
                                 QString::number(held->lineCount));
    bool amountDiffers = false;
    // Postings made before amounts were remembered (remembered false) can never reach
    // AmountDiffers.
    if (posted.remembered && held->amountsGiven) {
        if (!SameCents(posted.amounts.debit, held->debit)) {
            amountDiffers = true;
            result.changes << Change(QStringLiteral("debit total"), FormatMoney(posted.amounts.debit),
                                     FormatMoney(held->debit));
        }
        if (!SameCents(posted.amounts.credit, held->credit)) {
            amountDiffers = true;
            result.changes << Change(QStringLiteral("credit total"), FormatMoney(posted.amounts.credit),
                                     FormatMoney(held->credit));
        }
    }
    // A version change with no named field gets one explanatory line, and lineCount tells whether
    // the fields were ever remembered.
    if (versionMoved && result.changes.isEmpty())
        result.changes << (posted.lineCount > 0
                               ? QStringLiteral(
                                     "changed in Reckon at %1 in a field the link does not compare "
                                     "(a payment applied, a vendor, an account, a class)")
                                     .arg(held->timeModified)
                               : QStringLiteral("changed in Reckon at %1; posted before the link remembered "
                                                "its fields, so what changed is not known")
                                     .arg(held->timeModified));
    // For example, a changed debit total plus a changed memo gives AmountDiffers. A moved version
    // alone gives Edited, and nothing changed gives Matches.
    result.status = amountDiffers                               ? ReconcileStatus::AmountDiffers
                    : versionMoved || !result.changes.isEmpty() ? ReconcileStatus::Edited
                                                                : ReconcileStatus::Matches;
    return result;
}

}  // namespace tarvolaqb

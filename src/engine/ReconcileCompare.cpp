#include "engine/ReconcileCompare.h"

#include "core/RunHelpers.h"

namespace tarvolaqb {

namespace {

bool SameCents(double a, double b) {
    return RoundAmount(a) == RoundAmount(b);
}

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
    if (held) {
        result.held = true;
        result.heldAmounts = held->amountsGiven;
        result.now = {held->debit, held->credit};
        result.gstKnown = held->linesGiven;
        result.gstNow = held->gst;
        result.payablesKnown = held->payablesGiven;
        result.payablesNow = held->payables;
        if (result.txnDate.isEmpty()) result.txnDate = held->txnDate;
    }
    // The link's own undo comes first: the transaction is meant to be gone.
    if (posted.undone) {
        result.status = held ? ReconcileStatus::UndoneStillHeld : ReconcileStatus::Undone;
        return result;
    }
    if (!checked) {
        result.status = ReconcileStatus::CouldNotCheck;
        return result;
    }
    if (!held) {
        result.status = ReconcileStatus::Deleted;
        return result;
    }
    if (!posted.editSequence.isEmpty() && held->editSequence != posted.editSequence)
        result.changes << Change(QStringLiteral("EditSequence"), posted.editSequence, held->editSequence);
    if (!posted.timeModified.isEmpty() && !held->timeModified.isEmpty() &&
        held->timeModified != posted.timeModified)
        result.changes << Change(QStringLiteral("TimeModified"), posted.timeModified, held->timeModified);
    if (!posted.txnDate.isEmpty() && !held->txnDate.isEmpty() && held->txnDate != posted.txnDate)
        result.changes << Change(QStringLiteral("date"), posted.txnDate, held->txnDate);
    bool amountDiffers = false;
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
    result.status = amountDiffers               ? ReconcileStatus::AmountDiffers
                    : !result.changes.isEmpty() ? ReconcileStatus::Edited
                                                : ReconcileStatus::Matches;
    return result;
}

}  // namespace tarvolaqb

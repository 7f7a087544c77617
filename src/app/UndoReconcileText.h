#pragma once

#include <QString>

namespace tarvolaqb {
struct ReconcileRecord;
struct RememberedBatch;
struct UndoRecord;

// The Undo a batch... list's word on a batch: empty when nothing of it was
// undone, "undone", "1 of 5 undone", or why it is not offered.
QString BatchUndoStatus(const RememberedBatch& batch);

// Whether an undo of the previewed batch would change anything (delete a
// posting, or settle one already gone).
bool UndoWouldChange(const UndoRecord& preview);

// The confirmation before an undo: the batch, how many postings go, how many
// stay and why, and that its vendors stay.
QString UndoConfirmationText(const UndoRecord& preview);

// The completion box after an undo, and after a reconciliation: all read from
// the record.
QString UndoCompletionText(const UndoRecord& record);
QString ReconcileCompletionText(const ReconcileRecord& record);

}  // namespace tarvolaqb

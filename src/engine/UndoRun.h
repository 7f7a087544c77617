#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "gateway/RequestChannel.h"
#include "report/UndoRecord.h"
#include "store/staging/PostingMemory.h"

namespace tarvolaqb {

// What `tarvolaqb UNDO` asks for: the batch, and whether only to check.
struct UndoRequest {
    QString batchNumber;
    bool check = false;
    bool valid = false;  // a batch number was given and nothing unknown follows it
};

// "UNDO <batch number> [CHECK]", letter case ignored; arguments without the program name.
UndoRequest UndoRequestFromArguments(const QStringList& arguments);

// Takes one batch's postings back out of the company file. Each posting the
// link remembers and has not undone yet is read by its TxnID (the reads go by
// the batch's ids, whatever the size of the company file); one changed in
// Reckon since it was posted (another EditSequence) is left and reported,
// the others are deleted with TxnDelRq. Each delete is remembered before it
// leaves and settled when it is answered; an undo that died in between is
// settled by the next one, which finds the transaction gone. CHECK reads
// only and changes nothing. Vendors the batch added stay.
class UndoRun {
public:
    using Clock = std::function<QDateTime()>;

    UndoRun(PostingMemory& memory, RequestChannel& channel, UndoRecord& record, QString inPath, Clock clock)
        : memory_(memory),
          channel_(channel),
          record_(record),
          inPath_(std::move(inPath)),
          clock_(std::move(clock)) {}

    void Undo(const UndoRequest& request);

private:
    void Settle(const QList<RememberedPosting>& postings);
    UndoEntry EntryOf(const RememberedPosting& posting) const;
    void RenameArchivedBatches(const QList<RememberedPosting>& postings);

    PostingMemory& memory_;
    RequestChannel& channel_;
    UndoRecord& record_;
    QString inPath_;
    Clock clock_;
};

}  // namespace tarvolaqb

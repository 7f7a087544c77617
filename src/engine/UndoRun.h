#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "engine/PostedCompanyFile.h"
#include "engine/RememberedPostings.h"
#include "gateway/RequestChannel.h"
#include "report/UndoRecord.h"

namespace tarvolaqb {

// What `tarvolaqb UNDO` asks for: the batch (by its number, or by its file
// when several batch files share the number), whether only to check, and
// whether postings whose company file was not recorded are taken as posted
// to the current one.
struct UndoRequest {
    QString batchNumber;
    bool check = false;
    bool valid = false;  // a batch was given and nothing unknown follows it
    QString batchFile;   // "TVL_1001.dat": only that file's postings
    bool force = false;
};

// "UNDO <batch number or batch file> [CHECK] [FORCE]", letter case ignored;
// arguments without the program name. A batch file is named with its ".dat".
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

    // companyFile: the one the settings name now; a batch posted to another
    // is refused before anything is read, deleted or renamed.
    UndoRun(RememberedPostings& memory, RequestChannel& channel, UndoRecord& record, QString inPath,
            Clock clock)
        : memory_(memory),
          channel_(channel),
          record_(record),
          inPath_(std::move(inPath)),
          clock_(std::move(clock)) {}

    void Undo(const UndoRequest& request);
    // Where the company file of postings remembered before the link recorded
    // it is looked for: the reports of the runs that posted them.
    void SetOlderRuns(PostedCompanyFile* olderRuns) { olderRuns_ = olderRuns; }

private:
    QList<RememberedPosting> PostingsOf(const UndoRequest& request);
    void CheckCompanyFile(const QList<RememberedPosting>& postings, bool force);
    void Settle(const QList<RememberedPosting>& postings);
    UndoEntry EntryOf(const RememberedPosting& posting) const;
    void RenameArchivedBatches(const QList<RememberedPosting>& postings);

    RememberedPostings& memory_;
    RequestChannel& channel_;
    UndoRecord& record_;
    QString inPath_;
    Clock clock_;
    PostedCompanyFile* olderRuns_ = nullptr;
};

}  // namespace tarvolaqb

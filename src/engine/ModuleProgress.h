#pragma once

#include <QString>
#include <QStringList>

#include "core/UserInterface.h"

namespace tarvolaqb {

// One module's row of the progress grid while the module is posted: the
// records processed, the error count and the distinct error texts.
class ModuleProgress {
public:
    ModuleProgress(UserInterface& ui, int row) : ui_(ui), row_(row) {}

    int Row() const { return row_; }
    int RecordsProcessed() const { return recordsProcessed_; }
    int ErrorCount() const { return errorCount_; }
    const QStringList& ErrorList() const { return errorList_; }

    void SetMaximum(int maximum);
    // One more record counted; the bar moves with it.
    void CountRecord();
    void UncountRecord() { --recordsProcessed_; }
    void MoveBar();
    // An error on the grid: count, the note of what it was, distinct list;
    // the event loop turns.
    void ShowError(const PostingNote& note);
    // The module is done: "Processed" ticked, the count shown, the bar full.
    void Finish();

private:
    UserInterface& ui_;
    int row_;
    int maximum_ = 0;
    int recordsProcessed_ = 0;
    int errorCount_ = 0;
    QStringList errorList_;
};

}  // namespace tarvolaqb

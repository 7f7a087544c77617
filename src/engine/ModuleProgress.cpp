#include "engine/ModuleProgress.h"

#include <algorithm>

namespace tarvolaqb {

void ModuleProgress::SetMaximum(int maximum) {
    maximum_ = maximum;
    MoveBar();
}

void ModuleProgress::CountRecord() {
    ++recordsProcessed_;
    MoveBar();
}

// A record is counted when its work starts: the bar stops one short of full
// until the module has finished, so 100% means done.
void ModuleProgress::MoveBar() {
    ui_.SetProgressBar(maximum_, std::min(recordsProcessed_, std::max(maximum_ - 1, 0)));
}

void ModuleProgress::ShowError(const PostingNote& note) {
    ++errorCount_;
    ui_.SetProgressCell(row_, ProgressColumn::ErrorCount, errorCount_);
    ui_.PostingRecorded(row_, note);
    if (!errorList_.contains(note.message, Qt::CaseInsensitive)) errorList_.append(note.message);
    QString text;
    for (const QString& entry : errorList_) text += entry + QLatin1Char('\n');
    ui_.SetProgressCell(row_, ProgressColumn::ErrorList, text);
    ui_.ProcessEvents();
}

void ModuleProgress::Finish() {
    // A finished module fills the bar, also when records before the cutover
    // were not counted or there were none.
    const int full = std::max(maximum_, 1);
    ui_.SetProgressBar(full, full);
    ui_.ProcessEvents();
    ui_.SetProgressCell(row_, ProgressColumn::Complete, true);
    ui_.SetProgressCell(row_, ProgressColumn::RecordsProcessed, recordsProcessed_);
}

}  // namespace tarvolaqb

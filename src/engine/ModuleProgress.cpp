#include "engine/ModuleProgress.h"

#include <algorithm>

namespace tarvolaqb {

void ModuleProgress::SetMaximum(int maximum) {
    maximum_ = maximum;
    ui_.SetProgressBar(maximum_, recordsProcessed_);
}

void ModuleProgress::CountRecord() {
    ++recordsProcessed_;
    MoveBar();
}

void ModuleProgress::MoveBar() {
    ui_.SetProgressBar(maximum_, recordsProcessed_);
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

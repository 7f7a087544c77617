#include "engine/ModuleProgress.h"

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

void ModuleProgress::ShowError(const QString& message) {
    ++errorCount_;
    ui_.SetProgressCell(row_, ProgressColumn::ErrorCount, errorCount_);
    ui_.SetProgressCell(row_, ProgressColumn::LastError, QStringLiteral("Last Error: ") + message);
    if (!errorList_.contains(message, Qt::CaseInsensitive)) errorList_.append(message);
    QString text;
    for (const QString& entry : errorList_) text += entry + QLatin1Char('\n');
    ui_.SetProgressCell(row_, ProgressColumn::ErrorList, text);
    ui_.ProcessEvents();
}

void ModuleProgress::Finish() {
    ui_.ProcessEvents();
    ui_.SetProgressCell(row_, ProgressColumn::Complete, true);
    ui_.SetProgressCell(row_, ProgressColumn::RecordsProcessed, recordsProcessed_);
}

}  // namespace tarvolaqb

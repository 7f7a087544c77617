#pragma once

#include "core/UserInterface.h"

namespace tarvolaqb {

// The face of an unattended run: every message becomes a line of the
// background log, questions are answered No, nothing is shown.
class BackgroundUserInterface : public UserInterface {
public:
    explicit BackgroundUserInterface(QStringList& backgroundLog) : log_(backgroundLog) {}

    bool IsBackground() const override { return true; }
    void ShowMessage(const UserMessage& message) override;
    bool AskYesNo(const QString& question, const QString& backgroundLine) override;
    void ShowWorking(const QString&) override {}
    void HideWorking() override {}
    void ClearProgress() override {}
    void AddBatchRows(const QString&, const QStringList&) override {}
    void SetProgressCell(int, ProgressColumn, const QVariant&) override {}
    void SetProgressBar(int, int) override {}
    void ShowPendingCount(const QString&, bool) override {}
    void ProcessEvents() override {}

private:
    QStringList& log_;
};

}  // namespace tarvolaqb

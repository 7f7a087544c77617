#pragma once

#include <QString>
#include <functional>

namespace tarvolaqb {
class Link;
class ProcessPage;
class TfrmAccLink;
struct UndoRecord;

// The Process page's "Undo a batch..." and "Reconcile...": each chooses in
// its dialog, then works as a run works (the window locked, the working
// dialog up, the same request processor) and tells how it ended from its
// record in a completion box that offers its report.
class ProcessActions {
public:
    ProcessActions(TfrmAccLink& window, Link& link, ProcessPage& page)
        : window_(window), link_(link), page_(page) {}

    void UndoBatch();
    void Reconcile();

private:
    UndoRecord Preview(const QString& batchFile);
    bool ConfirmUndo(const UndoRecord& preview);
    bool AskYesNo(const QString& text, const QString& boxName);
    bool ConfirmNotRecorded(int postings, const QString& companyFile);
    // The step with the window locked and the working dialog up; false when
    // it could not start or an error (told in its box) stopped it.
    bool WorkLocked(const QString& operation, const QString& title, const std::function<void()>& step);
    // The completion box, its icon by the record's exit status.
    void ShowOutcome(int exitStatus, const QString& text, const QString& reportPath, const QString& boxName);

    TfrmAccLink& window_;
    Link& link_;
    ProcessPage& page_;
};

}  // namespace tarvolaqb

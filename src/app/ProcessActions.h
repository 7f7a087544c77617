#pragma once

#include <QString>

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
    UndoRecord Preview(const QString& batchNumber);
    bool ConfirmUndo(const UndoRecord& preview);

    TfrmAccLink& window_;
    Link& link_;
    ProcessPage& page_;
};

}  // namespace tarvolaqb

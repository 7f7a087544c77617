/*
 * Declares the interactive UserInterface. It forwards run events to the main window's Process page
 * and asks its questions in modal boxes parented on that window. The window is held by reference,
 * so it must outlive this object. The working dialog is held through a QPointer, which reads null
 * once the dialog is deleted.
 */
#pragma once

#include <QPointer>

#include "core/UserInterface.h"

class QWidget;

namespace tarvolaqb {
class TfrmAccLink;
class TfrmWorking;

// The face of an interactive session: message boxes, the working dialog and
// the Process page of the main window.
class InteractiveUserInterface : public UserInterface {
public:
    explicit InteractiveUserInterface(TfrmAccLink& window) : window_(window) {}
    ~InteractiveUserInterface() override;

    // False tells the shared run code that a person is present to answer questions.
    bool IsBackground() const override { return false; }
    void ShowMessage(const UserMessage& message) override;
    bool AskYesNo(const QString& question, const QString& backgroundLine) override;
    bool AskRetry(const QString& question, const QString& backgroundLine) override;
    QString AskText(const QString& caption, const QString& prompt, const QString& initial) override;
    void ShowWorking(const QString& title) override;
    void HideWorking() override;
    void ClearProgress() override;
    void AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) override;
    void SetProgressCell(int row, ProgressColumn column, const QVariant& value) override;
    void SetProgressBar(int maximum, int position) override;
    void PostingRecorded(int row, const PostingNote& note) override;
    void BatchEnded(const BatchOutcome& outcome) override;
    void RunFinished(const RunRecord& record, const QString& reportPath) override;
    void ShowPendingCount(const QString& labelText, bool processEnabled) override;
    void ProcessEvents() override;
    void ShowConfigurationPage() override;
    void RequestClose() override;
    void ShowRequestXml(const QString& xml, bool onlyWhenDebugPageActive) override;
    void ShowResponseXml(const QString& xml) override;
    void ShowNoTransformationFile() override;
    void SetCustomerWarningVisible(bool visible) override;
    PreflightAnswer AskPreflight(const QString& batchNo, const QList<PreflightFinding>& findings) override;
    void ShowMappingPage() override;

private:
    // Chooses the mapping page and code from the first finding of a kind that a mapping row can
    // mend; other kinds are passed over.
    void TargetMappingRow(const QList<PreflightFinding>& findings);
    TfrmAccLink& window_;
    // Created on the first ShowWorking and deleted in HideWorking. The QPointer then reads null,
    // so the next ShowWorking creates a fresh dialog.
    QPointer<TfrmWorking> working_;
};

}  // namespace tarvolaqb

#pragma once

#include <QList>
#include <QMap>
#include <QPair>

#include "core/UserInterface.h"

namespace tarvolaqb {

// A face for tests: records everything the core asks of the user interface
// and answers questions from a script (No when the script is empty).
class RecordingUserInterface : public UserInterface {
public:
    explicit RecordingUserInterface(bool background = false) : background_(background) {}

    bool IsBackground() const override { return background_; }
    void ShowMessage(const UserMessage& message) override { messages.append(message); }
    bool AskYesNo(const QString& question, const QString& backgroundLine) override;
    QString AskText(const QString& caption, const QString& prompt, const QString& initial) override;
    void ShowWorking(const QString& title) override {
        workingTitles.append(title);
        workingShown = true;
    }
    void HideWorking() override { workingShown = false; }
    void ClearProgress() override { progressRows.clear(); }
    void AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) override;
    void SetProgressCell(int row, ProgressColumn column, const QVariant& value) override;
    void SetProgressBar(int maximum, int position) override {
        progressMaximum = maximum;
        progressPosition = position;
    }
    void ShowPendingCount(const QString& labelText, bool processEnabled) override;
    void ProcessEvents() override { ++eventTurns; }
    void ShowConfigurationPage() override { ++configurationPageShown; }
    void RequestClose() override { ++closeRequests; }
    void ShowRequestXml(const QString& xml, bool onlyWhenDebugPageActive) override;
    void ShowResponseXml(const QString& xml) override { responseXml.append(xml); }
    void ShowNoTransformationFile() override { ++noTransformationShown; }
    void SetCustomerWarningVisible(bool visible) override { customerWarningVisible = visible; }
    PreflightAnswer AskPreflight(const QString& batchNo, const QList<PreflightFinding>& findings) override;
    void ShowMappingPage() override { ++mappingPageShown; }
    void BatchStarted(const QString& batchNo) override { batchesStarted.append(batchNo); }
    void PostingRecorded(int row, const PostingNote& note) override { postingNotes.append({row, note}); }
    void BatchEnded(const BatchOutcome& /*outcome*/) override { ++batchesEnded; }
    void RunFinished(const RunRecord& /*record*/, const QString& reportPath) override {
        finishedReports.append(reportPath);
    }

    // The message texts (box form) in order, for compact assertions.
    QStringList MessageTexts() const;
    QVariant Cell(int row, ProgressColumn column) const;

    QList<UserMessage> messages;
    QStringList questions;
    QList<bool> answers;      // consumed in order by AskYesNo
    QStringList textPrompts;  // "caption: prompt" of each AskText
    QStringList textAnswers;  // consumed in order by AskText; the initial text when empty
    QStringList workingTitles;
    bool workingShown = false;
    QList<QMap<int, QVariant>> progressRows;
    int progressMaximum = 0;
    int progressPosition = 0;
    QString pendingLabel;
    bool processEnabled = false;
    int eventTurns = 0;
    int configurationPageShown = 0;
    int closeRequests = 0;
    QStringList requestXml;  // every request text shown, in order
    QList<bool> requestXmlOnlyOnDebugPage;
    QStringList responseXml;
    int noTransformationShown = 0;
    bool customerWarningVisible = false;
    QList<PreflightAnswer> preflightAnswers;  // consumed in order by AskPreflight; PostAnyway when empty
    QStringList preflightBatches;             // the batch of each AskPreflight
    QList<QList<PreflightFinding>> preflightFindings;
    int mappingPageShown = 0;
    QStringList batchesStarted;
    QList<QPair<int, PostingNote>> postingNotes;  // grid row, note
    int batchesEnded = 0;
    QStringList finishedReports;  // the report path of each finished run

private:
    bool background_;
};

}  // namespace tarvolaqb

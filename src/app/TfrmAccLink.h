#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/ProgressGridModel.h"
#include "settings/PageRules.h"

class QAction;
class QTabWidget;

namespace tarvolaqb {
class ButtonPanel;
class DebugPage;
class FolderBusyWatch;
class Link;
class MappingPickLists;
class MappingView;
class PendingFolderWatch;
class ProcessActions;
class ProcessPage;
class RunController;
class SetupPage;
class WebUpdates;

// The main window: the pages, the button panel and the record actions. It
// holds the Link and forwards its handlers to it; the page rules and the
// record actions are the settings store's.
class TfrmAccLink : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAccLink(Link& link, QWidget* parent = nullptr);
    ~TfrmAccLink() override;

    ProgressGridModel& Progress() { return progress_; }
    // A run's start: the grid emptied, the last outcome hidden.
    void ClearProgress();
    // A run has ended and its report is written: the run controller shows it.
    void ShowRunFinished(const RunRecord& record, const QString& reportPath);
    void RepaintProgress();
    void SetProgressBar(int maximum, int position);
    void ShowPendingCount(const QString& labelText, bool processEnabled);
    void ShowConfigurationPage();
    void ShowMappingPage();
    // The mapping row the Mapping page lands on when it opens next for a
    // pre-flight problem: the tab and the code (no row maps it: the tab only).
    void SetMappingTarget(MappingPage inner, const QString& code);
    void SetCustomerWarningVisible(bool visible);
    void ShowRequestXml(const QString& xml, bool onlyWhenDebugPageActive);
    void ShowResponseXml(const QString& xml);
    void ShowNoTransformationFile();

    void FormShow();
    // The session ends (a termination signal): the close that follows asks
    // nothing, and settings changed but not saved are dropped.
    void EndSession();
    void btnProcessClick();
    void btnUndoBatchClick();
    void btnReconcileClick();
    void btnCloseClick() { close(); }
    // A record action (button or shortcut); acts only where its button is enabled.
    void RunRecordAction(RecordAction action);
    // While a run works nothing but Close may change the link's state: the
    // page tabs, the pages, the record buttons and shortcuts and the
    // developer buttons are disabled.
    void LockForRun(bool locked);
    bool LockedForRun() const { return lockedForRun_; }

    // Shows what a step raised in an error box; the window stays usable.
    void Guarded(const std::function<void()>& step);

    MasterPage ActivePage() const;
    QTabWidget* pcMaster() const { return pcMaster_; }
    ButtonPanel* Buttons() const { return buttons_; }
    SetupPage* Setup() const { return tsSetup_; }
    MappingView* Mapping() const { return tsMapping_; }
    DebugPage* Debug() const { return tsDebug_; }
    ProcessPage* Process() const { return tsProcess_; }
    WebUpdates* Updates() const { return webUpdates_; }

    // The folder/file pickers of the developer tools (tests replace them).
    std::function<QString(const QString& sStartFolder)> pickBatchFile;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectPageServices();
    void BuildActions();
    void ConnectButtons();
    void pcMasterChange(int index);
    void RefreshRecordButtons();
    void RefreshFromSettings();
    void StartUpdates();
    void RefreshPendingCount();
    void AfterWork();
    // Another link took the program folder or let it go (reason empty).
    void FolderBusyChanged(const QString& reason);
    // Process, Undo a batch... and Reconcile... as the window's lock, the
    // pending files and another link at work allow.
    void RefreshOperationButtons();
    // Settings changed and not saved: Save, Discard or Cancel. False when the
    // change is still pending (Cancel, or a refused save).
    bool SettlePendingSettings();

    Link& link_;
    ProgressGridModel progress_;
    std::unique_ptr<MappingPickLists> picks_;
    std::unique_ptr<RunController> runs_;
    std::unique_ptr<ProcessActions> processActions_;
    WebUpdates* webUpdates_ = nullptr;  // made at start-up, once the face exists
    QTabWidget* pcMaster_ = nullptr;
    ProcessPage* tsProcess_ = nullptr;
    MappingView* tsMapping_ = nullptr;
    SetupPage* tsSetup_ = nullptr;
    DebugPage* tsDebug_ = nullptr;
    ButtonPanel* buttons_ = nullptr;
    PendingFolderWatch* pendingWatch_ = nullptr;
    FolderBusyWatch* folderWatch_ = nullptr;
    QString folderBusy_;  // why another link keeps this window's operations waiting; empty: nothing does
    std::array<QAction*, 4> actions_{};  // acAdd, acSave, acCancel, acDelete
    bool lockedForRun_ = false;
    bool mappingPageAfterRun_ = false;
    std::optional<std::pair<MappingPage, QString>> mappingTarget_;
    bool processWanted_ = false;  // files are pending: Process may be pressed once no run works
    int activeIndex_ = 0;
    bool shown_ = false;
    bool closeDeferred_ = false;
    bool sessionEnding_ = false;
};

}  // namespace tarvolaqb

#include "app/TfrmAccLink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <utility>

#include "app/ButtonPanel.h"
#include "app/DebugPage.h"
#include "app/DeveloperTools.h"
#include "app/FolderBusyWatch.h"
#include "app/PendingFolderWatch.h"
#include "app/ProcessActions.h"
#include "app/ProcessPage.h"
#include "app/ReckonLists.h"
#include "app/RunController.h"
#include "app/RunLock.h"
#include "app/RunReportAction.h"
#include "app/SetupCheckAction.h"
#include "core/LinkError.h"
#include "engine/Link.h"
#include "engine/PendingCodeCheck.h"
#include "gateway/CompanyListQueries.h"
#include "settings/MappingCheck.h"
#include "settings/SettingsStore.h"
#include "settings/TableFiles.h"
#include "settings/ui/MappingView.h"
#include "settings/ui/PickLists.h"
#include "settings/ui/SetupPage.h"
#include "updates/FileVersion.h"
#include "updates/Launcher.h"
#include "updates/ui/DesktopLauncher.h"
#include "updates/ui/WebUpdates.h"

namespace tarvolaqb {

TfrmAccLink::TfrmAccLink(Link& link, QWidget* parent) : QWidget(parent), link_(link) {
    setObjectName(QStringLiteral("TfrmAccLink"));
    setWindowTitle(QStringLiteral("Tarvola - Reckon Accounting Link"));
    setMinimumSize(708, 500);
    resize(708, 500);
    SettingsStore& settings = link_.Settings();
    link_.SetDatabaseOnlyWhileHeld(true);

    picks_ = std::make_unique<MappingPickLists>(
        settings.Mappings(), [this](const QString& text) { link_.Ui().Inform(text); },
        [this](const QString& object, const QString& filter) {
            Gateway* gateway = link_.Accounting();
            if (!gateway) throw LinkError(QStringLiteral("The company file is not open"));
            return RunListQuery(gateway->Lists(), object, filter);
        },
        this);

    pcMaster_ = new QTabWidget(this);
    pcMaster_->setObjectName(QStringLiteral("pcMaster"));
    tsProcess_ = new ProcessPage(progress_, pcMaster_);
    tsMapping_ = new MappingView(settings.Mappings(), *picks_, link_.FullDebug(), pcMaster_);
    tsSetup_ = new SetupPage(settings.Setup(), pcMaster_);
    tsDebug_ = new DebugPage(pcMaster_);
    runs_ = std::make_unique<RunController>(*this, link_, *tsProcess_);
    processActions_ = std::make_unique<ProcessActions>(*this, link_, *tsProcess_);
    pcMaster_->addTab(tsProcess_, QStringLiteral("Process"));
    pcMaster_->addTab(tsMapping_, QStringLiteral("Mapping"));
    pcMaster_->addTab(tsSetup_, QStringLiteral("Configuration Settings"));
    pcMaster_->addTab(tsDebug_, QStringLiteral("Debug"));
    pcMaster_->setTabVisible(pcMaster_->indexOf(tsDebug_), link_.FullDebug());
    for (auto* page : std::initializer_list<std::function<void(const std::function<void()>&)>*>{
             &tsSetup_->guarded, &tsMapping_->guarded, &tsDebug_->guarded})
        *page = [this](const std::function<void()>& step) { Guarded(step); };
    tsMapping_->checkAgainstReckon = [this] {
        Gateway* gateway = link_.Accounting();
        if (!gateway) throw LinkError(QStringLiteral("The company file is not open"));
        CompanyListQueries lists(gateway->Channel());
        MappingCheckResult result =
            CheckMappings(link_.Settings().Mappings(), lists, link_.Settings().Values().UseClass);
        // The pending batches are staged to be read: only while no other link works.
        WithProgramFolder(*this, link_, QStringLiteral("Check against Reckon"), [this, &lists, &result] {
            result.notes.append(PendingCodesNoRowMaps(*link_.Store(), link_.Settings().Mappings(), lists,
                                                      link_.Settings().Values()));
        });
        return result;
    };
    if (link_.SecretValues().Store())
        tsSetup_->SetAlertPasswordStore(
            [this](const QString& password) { return StoreAlertPassword(link_.SecretValues(), password); });
    tsSetup_->openSitePath = [this](const QString& path) {
        DesktopLauncher shell;
        LaunchExtProgram(link_.Settings().Options().SiteRoot + path, shell, link_.Ui());
    };
    connect(tsSetup_->btnCheckSetup(), &QPushButton::clicked, this, [this] { CheckSetUp(*this, link_); });

    buttons_ = new ButtonPanel(link_.FullDebug(), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pcMaster_, 1);
    layout->addWidget(buttons_);

    BuildActions();
    ConnectButtons();
    connect(&settings, &SettingsStore::recordButtonsChanged, this, &TfrmAccLink::RefreshRecordButtons);
    folderWatch_ = new FolderBusyWatch(
        link_.ProgramFolder(), [this] { return link_.Now(); }, this);
    folderWatch_->changed = [this](const QString& reason) { FolderBusyChanged(reason); };
    pendingWatch_ = new PendingFolderWatch(this);
    pendingWatch_->changed = [this] { RefreshPendingCount(); };
    connect(&settings.Setup(), &RecordTable::stateChanged, this, [this] {
        tsSetup_->Refresh();
        // A saved Pending Path is watched from now on.
        if (const auto& saved = link_.Settings().Setup().Saved()) pendingWatch_->Watch(saved->InPath);
    });
    connect(pcMaster_, &QTabWidget::currentChanged, this, &TfrmAccLink::pcMasterChange);
    tsMapping_->innerPageChanged = [this](MappingPage inner) {
        // Only while the Mapping page is the page in force (not while a change is being refused).
        if (static_cast<MasterPage>(activeIndex_) == MasterPage::Mapping)
            link_.Settings().MappingPageChanged(inner);
    };
    pcMasterChange(pcMaster_->currentIndex());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmAccLink::~TfrmAccLink() = default;

void TfrmAccLink::BuildActions() {
    struct Shortcut {
        const char* name;
        const char* caption;
        QKeySequence keys;
        RecordAction action;
    };
    for (const Shortcut& s :
         {Shortcut{"acAdd", "Add", QKeySequence(Qt::Key_Insert), RecordAction::Add},
          Shortcut{"acSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), RecordAction::Save},
          Shortcut{"acCancel", "Cancel", QKeySequence(Qt::Key_Escape), RecordAction::Cancel},
          Shortcut{"acDelete", "Delete", QKeySequence(Qt::Key_Delete), RecordAction::Delete}}) {
        auto* action = new QAction(QString::fromLatin1(s.caption), this);
        action->setObjectName(QString::fromLatin1(s.name));
        action->setShortcut(s.keys);
        const RecordAction which = s.action;
        connect(action, &QAction::triggered, this, [this, which] { RunRecordAction(which); });
        addAction(action);
        actions_[static_cast<size_t>(which)] = action;
    }
    AddOpenRunReportAction(*this, [this] { return tsProcess_->ReportPath(); });
}

void TfrmAccLink::ConnectButtons() {
    connect(buttons_->btnClose, &QPushButton::clicked, this, &TfrmAccLink::btnCloseClick);
    connect(buttons_->btnProcess, &QPushButton::clicked, this, &TfrmAccLink::btnProcessClick);
    connect(tsProcess_->UndoBatchButton(), &QPushButton::clicked, this, &TfrmAccLink::btnUndoBatchClick);
    connect(tsProcess_->ReconcileButton(), &QPushButton::clicked, this, &TfrmAccLink::btnReconcileClick);
    for (auto [button, action] : {std::pair{buttons_->btnDBAdd, RecordAction::Add},
                                  std::pair{buttons_->btnDBSave, RecordAction::Save},
                                  std::pair{buttons_->btnDBCancel, RecordAction::Cancel},
                                  std::pair{buttons_->btnDBDelete, RecordAction::Delete}})
        connect(button, &QPushButton::clicked, this, [this, action] { RunRecordAction(action); });
    ConnectDeveloperTools(*this, link_);
}

MasterPage TfrmAccLink::ActivePage() const {
    return static_cast<MasterPage>(pcMaster_->currentIndex());
}

void TfrmAccLink::pcMasterChange(int index) {
    SettingsStore& settings = link_.Settings();
    if (index != activeIndex_) {
        // pcMasterPageChanging: the page being left stays in front while the
        // change is decided, so a refusal shows over it. Leaving
        // Configuration Settings needs complete settings; nothing changes
        // pages while a run works.
        {
            const QSignalBlocker blocker(pcMaster_);
            pcMaster_->setCurrentIndex(activeIndex_);
        }
        if (lockedForRun_ || sessionEnding_) return;
        const auto leaving = static_cast<MasterPage>(activeIndex_);
        tsMapping_->ShowInnerPage(MappingPage::Accounts);
        if (!settings.PageChanging(leaving)) return;
        // Settings changed and not saved are not left behind unasked; a
        // discarded change must leave complete settings as well.
        if (leaving == MasterPage::Setup &&
            (!SettlePendingSettings() || sessionEnding_ || !settings.PageChanging(leaving)))
            return;
        const QSignalBlocker blocker(pcMaster_);
        pcMaster_->setCurrentIndex(index);
    }
    activeIndex_ = index;
    const auto page = static_cast<MasterPage>(index);
    if (page == MasterPage::Mapping) tsMapping_->SetClassColumnVisible(settings.Values().UseClass);
    const PageControls controls = settings.PageChanged(page);
    buttons_->pnlDBButtons->setVisible(controls.recordPanelVisible);
    buttons_->btnProcess->setVisible(controls.processVisible);
    buttons_->btnDBAdd->setVisible(controls.addAndDeleteVisible);
    buttons_->btnDBDelete->setVisible(controls.addAndDeleteVisible);
    tsDebug_->BindGrid(controls.debugGridBound);
    RefreshRecordButtons();
    // A fallback for folders whose changes cannot be watched (network shares).
    if (page == MasterPage::Process && shown_) RefreshPendingCount();
}

void TfrmAccLink::RefreshPendingCount() {
    // A run refreshes the count itself when it ends.
    if (lockedForRun_ || link_.RunInProgress()) return;
    pendingWatch_->Watch(link_.Settings().Values().InPath);
    Guarded([this] { link_.Settings().ShowPendingCount(); });
}

void TfrmAccLink::ClearProgress() {
    progress_.Clear();
    progress_.SetCutover(link_.Settings().Values().Cutover);
    tsProcess_->HideRunOutcome();
}

void TfrmAccLink::ShowRunFinished(const RunRecord& record, const QString& reportPath) {
    runs_->ShowRunFinished(record, reportPath);
}

void TfrmAccLink::RefreshRecordButtons() {
    const SettingsStore& settings = link_.Settings();
    // A shortcut whose button cannot be clicked leaves its key to the focused control.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i])
            actions_[i]->setEnabled(!lockedForRun_ &&
                                    settings.RecordActionEnabled(static_cast<RecordAction>(i)));
    const std::optional<RecordButtonStates> states = settings.RecordButtons();
    if (!states) return;
    buttons_->btnDBAdd->setEnabled(states->add);
    buttons_->btnDBSave->setEnabled(states->save);
    buttons_->btnDBCancel->setEnabled(states->cancel);
    buttons_->btnDBDelete->setEnabled(states->del);
}

void TfrmAccLink::RunRecordAction(RecordAction action) {
    if (lockedForRun_) return;
    const auto act = [this, action] { link_.Settings().RunRecordAction(action); };
    // A save or a delete writes the settings or mapping files that a run of
    // another link reads and stamps: only while no other link works.
    if (action == RecordAction::Save || action == RecordAction::Delete)
        WithProgramFolder(*this, link_, QStringLiteral("Save"), act, WithDatabase::No);
    else
        Guarded(act);
    RefreshRecordButtons();
}

void TfrmAccLink::LockForRun(bool locked) {
    lockedForRun_ = locked;
    pcMaster_->tabBar()->setEnabled(!locked);
    for (QWidget* page : std::initializer_list<QWidget*>{tsMapping_, tsSetup_, tsDebug_})
        page->setEnabled(!locked);
    for (QWidget* button : std::initializer_list<QWidget*>{buttons_->pnlDBButtons, buttons_->btnTestFunc,
                                                           buttons_->btnJournalsLoad,
                                                           buttons_->btnSaveJournals, buttons_->btnReadBatch})
        button->setEnabled(!locked);
    RefreshOperationButtons();
    RefreshRecordButtons();
    if (!locked && std::exchange(mappingPageAfterRun_, false)) ShowMappingPage();
}

void TfrmAccLink::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        // A stop without a message has been reported already.
        const QString text = ErrorText(error);
        if (text.isEmpty()) return;
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

void TfrmAccLink::RepaintProgress() {
    tsProcess_->RepaintGrid();
}

void TfrmAccLink::SetProgressBar(int maximum, int position) {
    tsProcess_->SetProgressBar(maximum, position);
}

void TfrmAccLink::ShowPendingCount(const QString& labelText, bool processEnabled) {
    tsProcess_->SetPendingText(labelText);
    processWanted_ = processEnabled;
    RefreshOperationButtons();
}

void TfrmAccLink::RefreshOperationButtons() {
    const bool free = folderBusy_.isEmpty();
    buttons_->btnProcess->setEnabled(!lockedForRun_ && processWanted_ && free);
    buttons_->btnProcess->setToolTip(folderBusy_);
    tsProcess_->SetBatchActionsEnabled(!lockedForRun_ && free, folderBusy_);
}

// What the other link changed is shown once it has let the folder go: the
// pending files, the last run and its report.
void TfrmAccLink::FolderBusyChanged(const QString& reason) {
    folderBusy_ = reason;
    tsProcess_->ShowFolderBusy(reason);
    RefreshOperationButtons();
    if (!reason.isEmpty() || lockedForRun_) return;
    RefreshPendingCount();
    if (const std::optional<SettingsValues> saved = LoadSettingsFile(link_.Settings().SettingsFilePath()))
        tsProcess_->ShowLastRun(saved->LastRun);
    runs_->ShowNewestRunOutcome();
}

void TfrmAccLink::ShowConfigurationPage() {
    pcMaster_->setCurrentWidget(tsSetup_);
}

// Pages do not change while a run works: asked for then (the pre-flight
// dialog's Open Mapping), the Mapping page opens as soon as the run has ended.
void TfrmAccLink::ShowMappingPage() {
    if (lockedForRun_) {
        mappingPageAfterRun_ = true;
        return;
    }
    pcMaster_->setCurrentWidget(tsMapping_);
    if (const auto target = std::exchange(mappingTarget_, std::nullopt);
        target && pcMaster_->currentWidget() == tsMapping_)
        tsMapping_->ShowCode(target->first, target->second);
}

void TfrmAccLink::SetMappingTarget(MappingPage inner, const QString& code) {
    mappingTarget_ = std::pair{inner, code};
}

void TfrmAccLink::SetCustomerWarningVisible(bool visible) {
    tsSetup_->SetCustomerWarning(visible);
}

void TfrmAccLink::ShowRequestXml(const QString& xml, bool onlyWhenDebugPageActive) {
    if (onlyWhenDebugPageActive && ActivePage() != MasterPage::Debug) return;
    tsDebug_->ShowRequest(xml);
}

void TfrmAccLink::ShowResponseXml(const QString& xml) {
    tsDebug_->ShowResponse(xml);
}

void TfrmAccLink::ShowNoTransformationFile() {
    tsDebug_->ShowNoTransformationFile();
}

void TfrmAccLink::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmAccLink::StartUpdates() {
    if (webUpdates_) return;
    UpdateCheckSetup setup;
    setup.siteRoot = link_.Settings().Options().SiteRoot;
    setup.programFolder = link_.ProgramFolder();
    setup.runningProgram = QCoreApplication::applicationFilePath();
    setup.fullDebug = link_.FullDebug();
    webUpdates_ = new WebUpdates(link_.Ui(), setup, this);
    connect(tsSetup_->btnUpdates(), &QPushButton::clicked, webUpdates_, &WebUpdates::btnUpdatesClick);
}

void TfrmAccLink::FormShow() {
    StartUpdates();
    setWindowTitle(ShowVersionInCaption(windowTitle(), QCoreApplication::applicationFilePath()));
    // Start-up opens the staging database (and brings its schema up to date)
    // only while no other link works in the folder, and closes it again: the
    // window's operations open it while they work.
    FolderLock& folder = link_.ProgramFolderLock();
    const bool held = folder.TryTake(QStringLiteral("the window (start-up)"), link_.Now());
    Guarded([this] {
        if (link_.FormShow())
            webUpdates_->tmrUpdate()->start();
        else
            pcMaster_->setCurrentWidget(tsSetup_);
    });
    if (held) {
        link_.CloseDatabase();
        folder.Release();
    }
    folderWatch_->Start();
    tsDebug_->SetLists(link_.Accounting() ? &link_.Accounting()->Lists() : nullptr);
    pendingWatch_->Watch(link_.Settings().Values().InPath);
    RefreshFromSettings();
    runs_->ShowEarlierRunOutcome();
}

void TfrmAccLink::RefreshFromSettings() {
    tsSetup_->Refresh();
    tsProcess_->ShowLastRun(link_.Settings().Values().LastRun);
}

void TfrmAccLink::btnProcessClick() {
    if (!runs_->Process()) return;
    RefreshFromSettings();
    AfterWork();
}

void TfrmAccLink::btnUndoBatchClick() {
    processActions_->UndoBatch();
    AfterWork();
}

void TfrmAccLink::btnReconcileClick() {
    processActions_->Reconcile();
    AfterWork();
}

// A close asked for while a run, an undo or a reconciliation worked takes
// effect now that it has ended.
void TfrmAccLink::AfterWork() {
    if (closeDeferred_) close();
}

void TfrmAccLink::closeEvent(QCloseEvent* event) {
    if (link_.RunInProgress()) {
        closeDeferred_ = true;
        tsProcess_->ShowCloseDeferred();
        event->ignore();
        return;
    }
    if (!SettlePendingSettings()) {
        event->ignore();
        return;
    }
    link_.FormClose();
    event->accept();
}

void TfrmAccLink::EndSession() {
    sessionEnding_ = true;
}

bool TfrmAccLink::SettlePendingSettings() {
    if (!tsSetup_->SettleTypedPassword(sessionEnding_)) return false;
    SettingsRecord& setup = link_.Settings().Setup();
    const auto pending = [&setup] {
        return setup.State() == TableState::Edit || setup.State() == TableState::Insert;
    };
    if (!pending()) return true;
    int answer = QMessageBox::Discard;
    if (!sessionEnding_) {
        QMessageBox box(
            QMessageBox::Question, QApplication::applicationName(),
            QStringLiteral("The Configuration Settings have changes that are not saved. Save them?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        answer = box.exec();
    }
    // Nobody is left to answer at the end of a session: a change not saved
    // is dropped rather than applied half typed while the program closes.
    if (sessionEnding_) answer = QMessageBox::Discard;
    switch (answer) {
        case QMessageBox::Save:
            if (link_.Settings().ConfirmSetupPaths()) Guarded([&setup] { setup.Post(); });
            break;
        case QMessageBox::Discard:
            setup.Cancel();
            break;
        default:
            return false;
    }
    RefreshRecordButtons();
    // A refused save keeps the user on the page with the change.
    return !pending();
}

}  // namespace tarvolaqb

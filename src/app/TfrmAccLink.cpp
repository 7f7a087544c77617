/*
 * Builds the main window and ties it to the Link. The constructor makes the four pages, the button
 * panel, the run controller and the process actions, then two watchers: one for another link
 * taking the program folder, one for files arriving in the pending folder. Three flags,
 * lockedForRun_, folderBusy_ and processWanted_, are combined by RefreshOperationButtons into what
 * Process and the batch actions allow. Work that needs the company file or the database waits for
 * the first show, when FormShow holds the folder briefly. Steps that may throw run through
 * Guarded, which turns the exception into an error box.
 */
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
    // From here on the Link keeps the database open only while the folder is held; FormShow relies
    // on this when it closes the database after start-up.
    link_.SetDatabaseOnlyWhileHeld(true);

    picks_ = std::make_unique<MappingPickLists>(
        settings.Mappings(), [this](const QString& text) { link_.Ui().Inform(text); },
        [this](const QString& object, const QString& filter) {
            Gateway* gateway = link_.Accounting();
            // A list opened before the company file is open raises this error instead of running a
            // query.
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
    // Both take the Process page, so they are made after it exists.
    runs_ = std::make_unique<RunController>(*this, link_, *tsProcess_);
    processActions_ = std::make_unique<ProcessActions>(*this, link_, *tsProcess_);
    pcMaster_->addTab(tsProcess_, QStringLiteral("Process"));
    pcMaster_->addTab(tsMapping_, QStringLiteral("Mapping"));
    pcMaster_->addTab(tsSetup_, QStringLiteral("Configuration Settings"));
    pcMaster_->addTab(tsDebug_, QStringLiteral("Debug"));
    // The Debug tab is hidden, not left out, so tab indexes keep matching MasterPage, which
    // ActivePage and pcMasterChange cast from them.
    pcMaster_->setTabVisible(pcMaster_->indexOf(tsDebug_), link_.FullDebug());
    ConnectPageServices();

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
    // The reason is non-empty while another link holds the folder, and empty once that link lets
    // it go.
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
    // Runs the page handler once for the first tab so the button panel matches it. Both indexes
    // are 0 here, so the leave-page checks are skipped.
    pcMasterChange(pcMaster_->currentIndex());

    // Centres the window in the primary screen's free area; with no screen it stays where Qt
    // placed it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmAccLink::~TfrmAccLink() = default;

void TfrmAccLink::RefreshPendingCount() {
    // A run refreshes the count itself when it ends.
    if (lockedForRun_ || link_.RunInProgress()) return;
    // Watching again follows an In Path changed since the last watch began.
    pendingWatch_->Watch(link_.Settings().Values().InPath);
    Guarded([this] { link_.Settings().ShowPendingCount(); });
}

void TfrmAccLink::ClearProgress() {
    progress_.Clear();
    // Each run's grid starts empty and takes the cutover from the settings in force now.
    progress_.SetCutover(link_.Settings().Values().Cutover);
    tsProcess_->HideRunOutcome();
}

void TfrmAccLink::ShowRunFinished(const RunRecord& record, const QString& reportPath) {
    runs_->ShowRunFinished(record, reportPath);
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
    // RefreshOperationButtons reads lockedForRun_, so it runs after the flag is set.
    RefreshOperationButtons();
    RefreshRecordButtons();
    // std::exchange clears the request as it reads it, so a Mapping page asked for during the run
    // opens once, at unlock.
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
        // Plain text, so angle brackets in an error message are shown as they are.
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
    // The pending count's wish is kept, so a later refresh for a lock or a busy folder can combine
    // it again.
    processWanted_ = processEnabled;
    RefreshOperationButtons();
}

void TfrmAccLink::RefreshOperationButtons() {
    // For example, with files pending, no run and a free folder, Process is enabled with no
    // tooltip. While another link holds the folder, Process is disabled and its tooltip gives the
    // reason.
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
    // While the folder is still taken or a run works, nothing is read again; the refresh waits for
    // the free folder.
    if (!reason.isEmpty() || lockedForRun_) return;
    RefreshPendingCount();
    // The settings file is read from disk so a last run written by the other link shows. If the
    // file cannot be loaded, the last run already shown stays.
    if (const std::optional<SettingsValues> saved = LoadSettingsFile(link_.Settings().SettingsFilePath()))
        tsProcess_->ShowLastRun(saved->LastRun);
    runs_->ShowNewestRunOutcome();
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
    // Only the first show runs FormShow; later shows, for example after the window is restored, do
    // no more.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmAccLink::StartUpdates() {
    // The checker is made once; calling again would connect the Updates button a second time.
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
    // TryTake does not wait. When another link holds the folder, start-up runs without the hold,
    // and nothing is closed or released afterwards.
    const bool held = folder.TryTake(QStringLiteral("the window (start-up)"), link_.Now());
    Guarded([this] {
        // StartUpdates ran first, so webUpdates_ exists here. A false result sends the user to
        // Configuration Settings, and the update timer does not start.
        if (link_.FormShow())
            webUpdates_->tmrUpdate()->start();
        else
            pcMaster_->setCurrentWidget(tsSetup_);
    });
    if (held) {
        link_.CloseDatabase();
        folder.Release();
    }
    // The busy watch starts only after start-up has let the folder go.
    folderWatch_->Start();
    // The Debug page gets the lists only when the company file is open; otherwise it gets null.
    tsDebug_->SetLists(link_.Accounting() ? &link_.Accounting()->Lists() : nullptr);
    pendingWatch_->Watch(link_.Settings().Values().InPath);
    RefreshFromSettings();
    // Shows the outcome of a run that ended before this window opened.
    runs_->ShowEarlierRunOutcome();
}

void TfrmAccLink::RefreshFromSettings() {
    tsSetup_->Refresh();
    tsProcess_->ShowLastRun(link_.Settings().Values().LastRun);
}

void TfrmAccLink::btnProcessClick() {
    // Process returns false when no run took place; then nothing is refreshed, and a deferred
    // close is not checked.
    if (!runs_->Process()) return;
    RefreshFromSettings();
    AfterWork();
}

void TfrmAccLink::btnUndoBatchClick() {
    // A close asked for during the undo is carried out by AfterWork once the undo returns.
    processActions_->UndoBatch();
    AfterWork();
}

void TfrmAccLink::btnReconcileClick() {
    // As with undo, a close deferred during the reconciliation happens through AfterWork.
    processActions_->Reconcile();
    AfterWork();
}

}  // namespace tarvolaqb

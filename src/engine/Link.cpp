#include "engine/Link.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "core/LinkError.h"
#include "core/LogFile.h"
#include "core/RunHelpers.h"
#include "engine/BatchRun.h"
#include "engine/CheckRun.h"
#include "engine/PostingFlows.h"
#include "engine/RunMessages.h"
#include "engine/StagingRunStore.h"
#include "engine/UnattendedRun.h"
#include "gateway/CompanyListQueries.h"
#include "gateway/RequestChannel.h"
#include "gateway/RequestProcessorFactory.h"
#include "preflight/PreflightCheck.h"
#include "report/RunReport.h"
#include "settings/TableFiles.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

// Marks a run in progress for as long as it lives, whatever escapes the run.
class RunGuard {
public:
    explicit RunGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunGuard() { flag_ = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    bool& flag_;
};

void ReportOnStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

Link::Link(const QString& programFolder, RunMode mode, Clock clock)
    : programFolder_(QDir::fromNativeSeparators(programFolder)),
      folderLock_(programFolder),
      clock_(std::move(clock)),
      settings_(programFolder, nullptr),
      staging_(std::make_unique<StagingDatabase>()),
      secrets_(programFolder) {
    if (!programFolder_.endsWith(QLatin1Char('/'))) programFolder_ += QLatin1Char('/');
    fullDebug_ = mode == RunMode::FullDebug;
    requestLog_ = mode == RunMode::Log || fullDebug_;
    checkOnly_ = mode == RunMode::Check;
    reconcileOnly_ = mode == RunMode::Reconcile;
    if (mode == RunMode::Undo) undo_ = UndoKind::Undo;
    if (mode == RunMode::UndoCheck) undo_ = UndoKind::Check;
    if (mode == RunMode::Background || checkOnly_ || UndoMode() || reconcileOnly_) backgroundLog_.emplace();
    // The dry runs leave every file as they found it.
    settings_.SetTakeOverLookupFiles(!checkOnly_ && undo_ != UndoKind::Check && !reconcileOnly_);
}

Link::~Link() = default;

void Link::UseCredentialStore() {
    secrets_.UseStore(std::make_unique<SecretStore>(programFolder_), [this](const QString& line) {
        if (backgroundLog_) backgroundLog_->append(line);
    });
}

void Link::SetRequestProcessor(std::unique_ptr<RequestProcessor> processor) {
    processor_ = std::move(processor);
    if (gateway_) gateway_->SetRequestProcessor(processor_.get());
}

void Link::SetUserInterface(UserInterface* ui) {
    ui_ = ui;
    settings_.SetUserInterface(ui);
    if (!gateway_ && ui_) {
        gateway_ = std::make_unique<Gateway>(*ui_, GatewayMode{fullDebug_, requestLog_}, programFolder_,
                                             settings_.Mappings(), sessionPause_);
        gateway_->SetRequestProcessor(processor_.get());
        ConnectApplySteps();
    }
}

void Link::ConnectApplySteps() {
    ApplySteps steps;
    steps.closeDatabase = [this] { CloseDatabase(); };
    steps.openDatabase = [this](const QString& databaseFile, const QString& password) {
        if (databaseOnlyWhileHeld_ && !folderLock_.Held()) return;
        staging_->Connect(databaseFile, secrets_.Resolve(Secret::DatabasePassword, password));
        runStore_ = std::make_unique<StagingRunStore>(*staging_, *ui_);
        ReportUpgradeNotes();
    };
    steps.openCompanySession = [this](const QString& companyFile, bool remote) {
        OpenCompanySession(companyFile, remote);
    };
    steps.checkLinkCustomer = [this] { return gateway_->Session().CheckLinkCustomer(); };
    settings_.SetApplySteps(std::move(steps));
}

// What the schema upgrade left out is told once per program run, not at every
// reopening of the database.
void Link::ReportUpgradeNotes() {
    for (const QString& note : staging_->UpgradeNotes()) {
        if (reportedUpgradeNotes_.contains(note)) continue;
        reportedUpgradeNotes_.insert(note);
        ui_->Warn(note, QStringLiteral("Warning: ") + note);
    }
}

// The processor is chosen by the first company file the settings name: a
// Reckon company file goes to the package's own processor, any other file to
// the sandbox company.
void Link::OpenCompanySession(const QString& companyFile, bool remote) {
    const ProgramOptions& options = settings_.Options();
    if (!processor_) SetRequestProcessor(CreateRequestProcessor(companyFile, options.ReplyTimeoutSeconds));
    gateway_->Channel().Busy().SetSettings({options.BusyRetryMinutes, options.BusyRetryIntervalSeconds});
    gateway_->Session().OpenCompanySession({companyFile, remote});
}

bool Link::FormShow() {
    moduleList_.clear();
    XmlLog().clear();
    LoadSettings();
    if (!SettingsComplete()) return false;
    ApplySettings();
    return true;
}

// The window-less run lives in its own class; the link keeps the entry the
// background timer calls.
void Link::SilentTimerTimer() {
    exitCode_ = UnattendedRun(*this).Run();
}

void Link::RecordStopBeforeRun(const QString& why) {
    lastRun_ = RunRecord();
    lastRun_.Stop(RunStopCause::Error, why);
}

bool Link::ProcessBatches() {
    RunGuard guard(runInProgress_);
    if (!gateway_) throw LinkError(QStringLiteral("The link has no user interface."));
    const SettingsValues& values = settings_.Values();
    gateway_->SetPostingOptions({values.UseClass, values.PostPOCreditTax});
    RunHooks hooks;
    hooks.inPath = [this] { return settings_.Values().InPath; };
    hooks.outPath = [this] { return settings_.Values().OutPath; };
    hooks.cutover = [this] { return settings_.Values().Cutover; };
    hooks.taxCodesMapped = [this] { return settings_.Mappings().TaxCodesComplete(); };
    hooks.termsMapped = [this] { return settings_.Mappings().TermsComplete(); };
    hooks.checkLinkCustomer = [this] { return gateway_->Session().CheckLinkCustomer(); };
    hooks.loadExistingIds = [this](const RecordedIds& recorded) {
        gateway_->Bills().LoadExistingBillIDs(recorded.billIds);
        gateway_->Journals().LoadExistingJournalIDs(recorded.journalIds);
        return ExistingIds{gateway_->Bills().ExistingBillIds(), gateway_->Journals().ExistingJournalIds()};
    };
    hooks.showPendingCount = [this] { settings_.ShowPendingCount(); };
    hooks.stampLastRun = [this] { settings_.StampLastRun(Now()); };
    hooks.costCentreOfAccount = [this](const QString& account) { return CostCentreOfAccount(account); };
    // Read once per run, whatever the number of batches.
    CompanyListQueries lists(gateway_->Channel());
    hooks.preflight = PreflightOf(lists);
    hooks.holdBatchesWithProblems = settings_.Options().HoldBatchesWithProblems;
    std::optional<PostingFlows> flows;
    if (runStore_) flows.emplace(*runStore_, *gateway_, settings_.Mappings(), *ui_, programFolder_);
    lastRun_ = RunRecord();
    lastRun_.companyFile = values.CompanyFile;
    lastRun_.cutover = values.Cutover;
    lastRun_.pendingFolder = values.InPath;
    lastRun_.processedFolder = values.OutPath;
    lastRun_.postCreditTax = values.PostPOCreditTax;
    BatchRun run(runStore_.get(), flows ? &*flows : nullptr, *ui_, std::move(hooks), BackgroundLog(), clock_,
                 &lastRun_);
    bool completed = false;
    try {
        completed = run.ProcessBatches();
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        const bool lost = dynamic_cast<const ConnectionNotRestored*>(&error) != nullptr;
        lastRun_.Stop(lost ? RunStopCause::ConnectionLost : RunStopCause::Error,
                      text.isEmpty() ? QStringLiteral("a batch table could not be read") : text);
        WriteRunReport();
        ui_->RunFinished(lastRun_, lastRunReportPath_);
        throw;
    }
    // The report exists before anyone is told about the run.
    WriteRunReport();
    ui_->RunFinished(lastRun_, lastRunReportPath_);
    return completed;
}

// Background_Logs/DDMMYYYY_HHMM.html and .json, beside the background logs
// (with a suffix when a run of the same minute has one already).
void Link::WriteRunReport() {
    if (!lastRun_.ended.isValid()) lastRun_.ended = Now();
    lastRunReportPath_.clear();
    try {
        if (!QDir().mkpath(programFolder_ + QStringLiteral("Background_Logs")))
            throw LinkError(QStringLiteral("Cannot create the folder %1Background_Logs").arg(programFolder_));
        QString stem = BackgroundLogPath(lastRun_.ended);
        stem.chop(4);  // ".log"
        lastRunReportPath_ = tarvolaqb::WriteRunReport(lastRun_, stem);
    } catch (const LinkError& error) {
        ui_->ShowMessage({MessageKind::Warning, error.message(), error.message()});
    }
}

// Every cost centre mapped to the account, for hints that name it.
QString Link::CostCentreOfAccount(const QString& accountName) const {
    const TextTable& accounts = settings_.Mappings().Accounts();
    QStringList codes;
    for (int row = 0; row < accounts.RowCount(); ++row)
        if (accounts.Value(row, QStringLiteral("QBCode")).compare(accountName, Qt::CaseInsensitive) == 0)
            codes.append(accounts.Value(row, QStringLiteral("TarvolaCode")));
    return codes.join(QStringLiteral(", "));
}

bool Link::CheckBatches() {
    RunGuard guard(runInProgress_);
    if (!gateway_) throw LinkError(QStringLiteral("The link has no user interface."));
    CompanyListQueries lists(gateway_->Channel());
    CheckHooks hooks;
    hooks.inPath = [this] { return settings_.Values().InPath; };
    hooks.taxCodesMapped = [this] { return settings_.Mappings().TaxCodesComplete(); };
    hooks.termsMapped = [this] { return settings_.Mappings().TermsComplete(); };
    hooks.preflight = PreflightOf(lists);
    CheckRun run(runStore_.get(), *ui_, std::move(hooks), BackgroundLog(), clock_);
    return run.CheckBatches();
}

std::function<QList<PreflightFinding>(const QStringList&)> Link::PreflightOf(CompanyListSource& lists) {
    return [this, &lists](const QStringList& modules) {
        const SettingsValues& values = settings_.Values();
        return CheckBatch(runStore_->CodeUses(modules, values.Cutover), settings_.Mappings(), lists,
                          PreflightOptions{values.UseClass, values.PostPOCreditTax});
    };
}

void Link::LoadSettings() {
    settings_.LoadSettings();
}

bool Link::SettingsComplete() {
    return settings_.SettingsComplete();
}

void Link::ApplySettings() {
    settings_.ApplySettings();
}

QString Link::BackgroundLogPath(const QDateTime& at) const {
    QString suffix = checkOnly_ ? QStringLiteral("_check.log") : QStringLiteral(".log");
    if (undo_ == UndoKind::Undo) suffix = QStringLiteral("_undo.log");
    if (undo_ == UndoKind::Check) suffix = QStringLiteral("_undo_check.log");
    if (reconcileOnly_) suffix = QStringLiteral("_reconcile.log");
    return programFolder_ + QStringLiteral("Background_Logs/") +
           at.toString(QStringLiteral("ddMMyyyy_HHmm")) + suffix;
}

void Link::FormClose() {
    if (closed_) return;
    closed_ = true;
    try {
        if (gateway_) gateway_->Session().EndCompanySession();
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorText(error));
    }
    WriteLogsAtClose();
    CloseDatabase();
    folderLock_.Release();
}

bool Link::TakeProgramFolder(const QString& operation) {
    const int minutes = settings_.Options().WaitForOtherRunMinutes;
    const std::optional<FolderHolder> holder = TakeFolderWaiting(
        folderLock_, operation, minutes, clock_, [this, minutes](const FolderHolder& other) {
            if (backgroundLog_)
                backgroundLog_->append(RunMessages::WaitingForFolder(other.Describe(Now()), minutes));
        });
    if (!holder) return true;
    const QString line = RunMessages::FolderBusy(holder->Describe(Now()), FolderBusyConsequence());
    if (backgroundLog_) backgroundLog_->append(line);
    lastRun_ = RunRecord();
    lastRun_.Stop(RunStopCause::FolderBusy, line);
    if (const std::optional<SettingsValues> values = LoadSettingsFile(settings_.SettingsFilePath()))
        lastRun_.companyFile = values->CompanyFile;
    exitCode_ = kFolderBusyExitStatus;
    if (!checkOnly_ && !UndoMode() && !reconcileOnly_) UnattendedRun(*this).SendAlert(exitCode_);
    return false;
}

QString Link::FolderBusyConsequence() const {
    if (checkOnly_ || undo_ == UndoKind::Check) return QStringLiteral("nothing was checked");
    if (undo_ == UndoKind::Undo) return QStringLiteral("nothing was undone");
    if (reconcileOnly_) return QStringLiteral("nothing was compared");
    return QStringLiteral("nothing was done and the batches stay in Pending");
}

bool Link::OpenDatabase() {
    return runStore_ || settings_.OpenDatabase();
}

void Link::CloseDatabase() {
    runStore_.reset();
    staging_->Disconnect();
}

void Link::WriteLogsAtClose() {
    if (requestLog_) {
        try {
            WriteLogFile(programFolder_ + QStringLiteral("xmllog.txt"), XmlLog());
        } catch (const std::exception& error) {
            ReportOnStandardError(ErrorText(error));
        }
    }
    moduleList_.clear();
    if (!backgroundLog_) return;
    // Two background runs in the same minute share a log name: the second
    // appends, so the first run's log is never lost.
    const QString path = BackgroundLogPath(Now());
    try {
        if (!QDir().mkpath(programFolder_ + QStringLiteral("Background_Logs")))
            throw LinkError(QStringLiteral("Cannot create the folder %1Background_Logs").arg(programFolder_));
        WriteLogFile(path, *backgroundLog_,
                     QFile::exists(path) ? LogWriteMode::Append : LogWriteMode::Replace);
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorText(error));
        exitCode_ = 2;
    }
}

}  // namespace tarvolaqb

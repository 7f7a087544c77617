/*
 * Carries the link's life cycle. The constructor turns the run mode into flags, and a background
 * log exists in every window-less mode. Setting the user interface makes the gateway once and
 * wires the apply steps, so applying the settings opens the staging database and the company
 * session. Each operation runs through Perform in one operation frame and leaves its record and
 * report path in the last* fields. FormClose ends the session, writes the logs, closes the
 * database and lets the folder go. SetSessionPause must come before SetUserInterface, and
 * SetUserInterface before any operation.
 */
#include "engine/Link.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "alert/AlertMail.h"
#include "core/LinkError.h"
#include "core/LogFile.h"
#include "core/RunHelpers.h"
#include "engine/CheckCommand.h"
#include "engine/DoctorCommand.h"
#include "engine/ReconcileCommand.h"
#include "engine/RunCommand.h"
#include "engine/RunMessages.h"
#include "engine/StagingRunStore.h"
#include "engine/UndoCommand.h"
#include "gateway/RequestProcessorFactory.h"
#include "settings/TableFiles.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

namespace {

// Marks a run in progress for as long as it lives, whatever escapes the run.
class RunGuard {
public:
    // The destructor clears the flag, so RunInProgress falls back to false even when the operation
    // throws.
    explicit RunGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunGuard() { flag_ = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    bool& flag_;
};

// Converted to the local 8-bit encoding so the console can show the text.
void ReportOnStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

// The folder is kept with forward slashes and a trailing one: "C:\Link" becomes "C:/Link/". The
// lock, settings and secrets get the folder as passed.
Link::Link(const QString& programFolder, RunMode mode, Clock clock)
    : programFolder_(QDir::fromNativeSeparators(programFolder)),
      folderLock_(programFolder),
      clock_(std::move(clock)),
      settings_(programFolder, nullptr),
      staging_(std::make_unique<StagingDatabase>()),
      secrets_(programFolder) {
    // Every path here is built by plain concatenation, such as programFolder_ + "xmllog.txt", so
    // the separator must already be there.
    if (!programFolder_.endsWith(QLatin1Char('/'))) programFolder_ += QLatin1Char('/');
    fullDebug_ = mode == RunMode::FullDebug;
    requestLog_ = mode == RunMode::Log || fullDebug_;
    checkOnly_ = mode == RunMode::Check;
    reconcileOnly_ = mode == RunMode::Reconcile;
    doctor_ = mode == RunMode::Doctor;
    if (mode == RunMode::Undo) undo_ = UndoKind::Undo;
    if (mode == RunMode::UndoCheck) undo_ = UndoKind::Check;
    // Background() only asks whether this log exists, so CHECK, UNDO, RECONCILE and DOCTOR also
    // count as unattended in Perform and set the exit code.
    if (mode == RunMode::Background || checkOnly_ || UndoMode() || reconcileOnly_ || doctor_)
        backgroundLog_.emplace();
    // The dry runs leave every file as they found it.
    settings_.SetTakeOverLookupFiles(!checkOnly_ && undo_ != UndoKind::Check && !reconcileOnly_ && !doctor_);
}

Link::~Link() = default;

// In the window there is no background log, so the store's lines are dropped.
void Link::UseCredentialStore() {
    secrets_.UseStore(std::make_unique<SecretStore>(programFolder_), [this](const QString& line) {
        if (backgroundLog_) backgroundLog_->append(line);
    });
}

// Before the gateway exists, the processor is only kept; SetUserInterface later hands the gateway
// the same raw pointer while the link keeps ownership.
void Link::SetRequestProcessor(std::unique_ptr<RequestProcessor> processor) {
    processor_ = std::move(processor);
    if (gateway_) gateway_->SetRequestProcessor(processor_.get());
}

void Link::SetUserInterface(UserInterface* ui) {
    ui_ = ui;
    settings_.SetUserInterface(ui);
    // The gateway is made once, with the first non-null interface; a later call changes the
    // interface but makes no new gateway.
    if (!gateway_ && ui_) {
        // sessionPause_ is read here, so a pause set after this point never reaches the gateway.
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
        // A window that does not hold the folder opens nothing, so runStore_ stays null and
        // operations stop on the missing database.
        if (databaseOnlyWhileHeld_ && !folderLock_.Held()) return;
        staging_->Connect(databaseFile, secrets_.Resolve(Secret::DatabasePassword, password));
        // Each reopening replaces the run store on the freshly connected database.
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
        // The set survives reopenings, so a note seen again after ApplySettings runs a second time
        // is skipped.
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
    // The processor is made only on the first session opening without one, so one set earlier (a
    // test's) is kept; the busy-retry settings are refreshed at every opening.
    if (!processor_) SetRequestProcessor(CreateRequestProcessor(companyFile, options.ReplyTimeoutSeconds));
    gateway_->Channel().Busy().SetSettings({options.BusyRetryMinutes, options.BusyRetryIntervalSeconds});
    gateway_->Session().OpenCompanySession({companyFile, remote});
}

bool Link::FormShow() {
    // Both lists are emptied so a repeated start-up begins fresh.
    moduleList_.clear();
    XmlLog().clear();
    LoadSettings();
    // Incomplete settings return before ApplySettings, so no database or session is opened.
    if (!SettingsComplete()) return false;
    ApplySettings();
    return true;
}

LinkParts Link::Parts() {
    return LinkParts{settings_,      gateway_.get(), runStore_.get(), *ui_,
                     programFolder_, clock_,         BackgroundLog()};
}

FrameOutcome Link::Perform(Operation& operation) {
    // Checked before the guard, so the flag is never raised for this failure.
    if (!ui_) throw LinkError(QStringLiteral("The link has no user interface."));
    const RunGuard guard(runInProgress_);
    const bool unattended = Background();
    FrameSetting setting{folderLock_, operationName_, settings_.Options().WaitForOtherRunMinutes, unattended};
    if (unattended) {
        // Only a window-less link starts up inside the frame; the window has already run FormShow.
        setting.startUp = [this] { return FormShow(); };
        setting.alert = [this](const OperationRecord& record, const QString& reportPath) {
            SendAlert(record, reportPath);
        };
    }
    // Passed as a function so the parts are read when the frame asks, after start-up has opened
    // the database.
    setting.parts = [this] { return Parts(); };
    setting.companyFile = [this] { return KnownCompanyFile(); };
    const FrameOutcome outcome = OperationFrame(std::move(setting)).Run(operation);
    // The window's operations leave the exit code alone.
    if (unattended) exitCode_ = outcome.exitStatus;
    return outcome;
}

// The company file of a record the operation did not reach: the settings'
// (read from their file when the link did not start up).
QString Link::KnownCompanyFile() const {
    if (!settings_.Values().CompanyFile.isEmpty()) return settings_.Values().CompanyFile;
    // A missing or unreadable settings file yields an empty company file rather than a failure of
    // the record.
    try {
        if (const std::optional<SettingsValues> values = LoadSettingsFile(settings_.SettingsFilePath()))
            return values->CompanyFile;
    } catch (const std::exception&) {
        // No settings to read: the record names no company file.
    }
    return {};
}

// The administrator's alert; a failed send is logged and changes nothing of
// the operation's outcome.
void Link::SendAlert(const OperationRecord& record, const QString& reportPath) {
    // Never null here, because the alert is only given to the frame in an unattended link, which
    // always has a background log.
    QStringList* log = BackgroundLog();
    AlertSettings alert = settings_.Alert();
    // The alert settings' problems are logged even when no mail is wanted.
    log->append(alert.problems);
    if (!alert.Wanted(record.ExitStatus())) return;
    // A password is required only when a user name is set.
    alert.password = secrets_.Resolve(Secret::AlertPassword, alert.password,
                                      alert.user.isEmpty() ? SecretNeed::Optional : SecretNeed::Required);
    const QString problem = SendAlertMail(alert, record, reportPath);
    if (!problem.isEmpty()) log->append(problem);
}

void Link::SilentTimerTimer() {
    // CHECK mode takes the dry run; every other mode takes the run.
    if (checkOnly_)
        CheckBatches();
    else
        ProcessBatches();
}

bool Link::ProcessBatches() {
    lastRun_ = RunRecord();
    RunCommand command(lastRun_);
    const FrameOutcome outcome = Perform(command);
    lastRunReportPath_ = outcome.reportPath;
    // The report exists before anyone is told about the run.
    ui_->RunFinished(lastRun_, lastRunReportPath_);
    // Only the window gets the stop thrown again; a background run has it in the record and the
    // exit status.
    if (outcome.stop && !Background()) std::rethrow_exception(outcome.stop);
    return command.Completed();
}

bool Link::CheckBatches() {
    lastCheck_ = CheckRecord();
    CheckCommand command(lastCheck_);
    Perform(command);
    // A stopped check counts as not clean even when it found nothing.
    return !lastCheck_.stopped && lastCheck_.Clean();
}

void Link::SilentUndo(const UndoRequest& request) {
    UndoBatch(request);
}

const UndoRecord& Link::UndoBatch(const UndoRequest& request) {
    lastUndo_ = UndoRecord();
    UndoCommand command(lastUndo_, request);
    lastUndoReportPath_ = Perform(command).reportPath;
    return lastUndo_;
}

UndoRecord Link::PreviewUndo(const QString& batchFile) {
    UndoRequest request;
    request.batchFile = batchFile;
    request.batchNumber = BatchNumberFromFileName(batchFile);
    request.check = true;
    request.force = true;
    request.valid = !batchFile.trimmed().isEmpty();
    // A preview is no operation of its own: no report, no log, no lock of its own.
    UndoRecord record;
    UndoCommand command(record, request);
    // Without the frame, the start and end are stamped here.
    record.started = Now();
    try {
        const LinkParts parts = Parts();
        command.CheckRequest(parts);
        command.Work(parts);
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        // An error without text is recorded with the generic message.
        record.Stop(RunStopCause::Error, text.isEmpty() ? RunMessages::kUnexpectedError : text);
    }
    record.ended = Now();
    return record;
}

const SetupCheckRecord& Link::CheckSetUp(bool sendTestMail) {
    lastSetupCheck_ = SetupCheckRecord();
    // The folder is set before the command runs, so the record names it.
    lastSetupCheck_.programFolder = programFolder_;
    DoctorCommand command(lastSetupCheck_, sendTestMail);
    lastSetupCheckReportPath_ = Perform(command).reportPath;
    return lastSetupCheck_;
}

QList<RememberedBatch> Link::RememberedBatches() {
    // Throws when the database is not open, instead of reading a null store.
    if (!runStore_) throw LinkError(RunMessages::kDatabaseNotOpen);
    return runStore_->Remembered().Batches();
}

void Link::SilentReconcile(const QStringList& arguments) {
    lastReconcile_ = ReconcileRecord();
    ReconcileCommand command(lastReconcile_, arguments);
    lastReconcileReportPath_ = Perform(command).reportPath;
}

const ReconcileRecord& Link::ReconcilePostings(const ReconcileRange& range) {
    lastReconcile_ = ReconcileRecord();
    ReconcileCommand command(lastReconcile_, range);
    lastReconcileReportPath_ = Perform(command).reportPath;
    return lastReconcile_;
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
    // The constructor sets exactly one mode, so at most one later line overrides the default; a
    // reconcile at 14:05 gets ..._1405_reconcile.log.
    QString suffix = checkOnly_ ? QStringLiteral("_check.log") : QStringLiteral(".log");
    if (undo_ == UndoKind::Undo) suffix = QStringLiteral("_undo.log");
    if (undo_ == UndoKind::Check) suffix = QStringLiteral("_undo_check.log");
    if (reconcileOnly_) suffix = QStringLiteral("_reconcile.log");
    if (doctor_) suffix = QStringLiteral("_doctor.log");
    return programFolder_ + QStringLiteral("Background_Logs/") +
           at.toString(QStringLiteral("ddMMyyyy_HHmm")) + suffix;
}

void Link::FormClose() {
    // A second call does nothing.
    if (closed_) return;
    closed_ = true;
    try {
        // A failing session end is only reported, so the logs are still written, the database
        // closed and the folder released.
        if (gateway_) gateway_->Session().EndCompanySession();
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorText(error));
    }
    // The logs are written while the folder is still held.
    WriteLogsAtClose();
    CloseDatabase();
    folderLock_.Release();
}

bool Link::OpenDatabase() {
    // True at once when the store is already open; otherwise the settings decide.
    return runStore_ || settings_.OpenDatabase();
}

void Link::CloseDatabase() {
    // The store goes first because it works on the staging database that is disconnected next.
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
    // The window has no background log to write.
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
        // Exit code 2 replaces whatever status the operation left.
        exitCode_ = 2;
    }
}

}  // namespace tarvolaqb

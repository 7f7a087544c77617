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
#include "engine/StagingRunStore.h"
#include "gateway/CompanyListQueries.h"
#include "gateway/RequestProcessorFactory.h"
#include "preflight/PreflightCheck.h"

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
      clock_(std::move(clock)),
      settings_(programFolder, nullptr) {
    if (!programFolder_.endsWith(QLatin1Char('/'))) programFolder_ += QLatin1Char('/');
    fullDebug_ = mode == RunMode::FullDebug;
    requestLog_ = mode == RunMode::Log || fullDebug_;
    checkOnly_ = mode == RunMode::Check;
    if (mode == RunMode::Background || checkOnly_) backgroundLog_.emplace();
    settings_.SetTakeOverLookupFiles(!checkOnly_);
}

Link::~Link() = default;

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
    steps.closeDatabase = [this] {
        runStore_.reset();
        staging_.Disconnect();
    };
    steps.openDatabase = [this](const QString& databaseFile, const QString& password) {
        staging_.Connect(databaseFile, password);
        runStore_ = std::make_unique<StagingRunStore>(staging_, *ui_);
    };
    steps.openCompanySession = [this](const QString& companyFile, bool remote) {
        OpenCompanySession(companyFile, remote);
    };
    steps.checkLinkCustomer = [this] { return gateway_->Session().CheckLinkCustomer(); };
    settings_.SetApplySteps(std::move(steps));
}

// The processor is chosen by the first company file the settings name: a
// Reckon company file goes to the package's own processor, any other file to
// the sandbox company.
void Link::OpenCompanySession(const QString& companyFile, bool remote) {
    if (!processor_) SetRequestProcessor(CreateRequestProcessor(companyFile));
    gateway_->Session().OpenCompanySession({companyFile, remote});
}

bool Link::FormShow() {
    sessionTicket_.clear();
    sessionOpen_ = false;
    moduleList_.clear();
    existingBillIds_.clear();
    existingJournalIds_.clear();
    XmlLog().clear();
    LoadSettings();
    if (!SettingsComplete()) return false;
    ApplySettings();
    return true;
}

void Link::SilentTimerTimer() {
    bool completed = false;
    bool clean = true;
    try {
        FormShow();
        if (checkOnly_) {
            clean = CheckBatches();
            completed = true;
        } else {
            completed = ProcessBatches();
            clean = heldBatches_ == 0;
        }
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        if (!text.isEmpty() && backgroundLog_) backgroundLog_->append(text);
    }
    if (!completed) exitCode_ = 1;
    else if (!clean) exitCode_ = 3;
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
    hooks.loadExistingIds = [this](const EarliestDates& dates) {
        gateway_->Bills().LoadExistingBillIDs(FormatTxnDate(dates.MinPODate));
        gateway_->Journals().LoadExistingJournalIDs(FormatTxnDate(dates.MinTransDate));
        return ExistingIds{gateway_->Bills().ExistingBillIds(), gateway_->Journals().ExistingJournalIds()};
    };
    hooks.showPendingCount = [this] { settings_.ShowPendingCount(); };
    hooks.stampLastRun = [this] { settings_.StampLastRun(Now()); };
    // Read once per run, whatever the number of batches.
    CompanyListQueries lists(gateway_->Channel());
    hooks.preflight = PreflightOf(lists);
    hooks.holdBatchesWithProblems = settings_.Options().HoldBatchesWithProblems;
    std::optional<PostingFlows> flows;
    if (runStore_) flows.emplace(*runStore_, *gateway_, settings_.Mappings(), *ui_, programFolder_);
    BatchRun run(runStore_.get(), flows ? &*flows : nullptr, *ui_, std::move(hooks), BackgroundLog(), clock_);
    heldBatches_ = 0;
    struct Held {
        int& count;
        const BatchRun& run;
        ~Held() { count = run.HeldBatches(); }
    } held{heldBatches_, run};
    return run.ProcessBatches();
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
                          PreflightOptions{values.UseClass});
    };
}

void Link::LoadSettings() { settings_.LoadSettings(); }

bool Link::SettingsComplete() { return settings_.SettingsComplete(); }

void Link::ApplySettings() { settings_.ApplySettings(); }

QString Link::BackgroundLogPath(const QDateTime& at) const {
    return programFolder_ + QStringLiteral("Background_Logs/") + at.toString(QStringLiteral("ddMMyyyy_HHmm")) +
           (checkOnly_ ? QStringLiteral("_check.log") : QStringLiteral(".log"));
}

void Link::FormClose() {
    if (closed_) return;
    closed_ = true;
    try {
        if (gateway_)
            gateway_->Session().EndCompanySession();
        else if (!sessionTicket_.trimmed().isEmpty() && processor_)
            processor_->EndSession(sessionTicket_);
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorText(error));
    }
    WriteLogsAtClose();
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
    existingBillIds_.clear();
    existingJournalIds_.clear();
    if (!backgroundLog_) return;
    // Two background runs in the same minute share a log name: the second
    // appends, so the first run's log is never lost.
    const QString path = BackgroundLogPath(Now());
    try {
        if (!QDir().mkpath(programFolder_ + QStringLiteral("Background_Logs")))
            throw LinkError(QStringLiteral("Cannot create the folder %1Background_Logs").arg(programFolder_));
        WriteLogFile(path, *backgroundLog_, QFile::exists(path) ? LogWriteMode::Append : LogWriteMode::Replace);
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorText(error));
        exitCode_ = 2;
    }
}

}  // namespace tarvolaqb

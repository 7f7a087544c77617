#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/PreflightFinding.h"
#include "core/RequestProcessor.h"
#include "core/UserInterface.h"
#include "engine/FolderLock.h"
#include "engine/OperationFrame.h"
#include "engine/ReconcileRun.h"
#include "engine/RunMode.h"
#include "engine/RunStore.h"
#include "engine/UndoRun.h"
#include "gateway/Gateway.h"
#include "report/CheckRecord.h"
#include "report/ReconcileRecord.h"
#include "report/RunRecord.h"
#include "report/SetupCheckRecord.h"
#include "report/UndoRecord.h"
#include "settings/CompanyLists.h"
#include "settings/Secrets.h"
#include "settings/SettingsStore.h"

namespace tarvolaqb {

class StagingDatabase;

// The process-wide state of the link and its life cycle: window creation,
// start-up, the background run and shutdown. Both faces drive it: the main
// window in interactive mode, the headless runner in background mode.
class Link {
public:
    using Clock = std::function<QDateTime()>;

    // FormCreate: programFolder is the executable's folder (with or without a
    // trailing separator).
    Link(const QString& programFolder, RunMode mode, Clock clock = &QDateTime::currentDateTime);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Gives the link its face; the accounting gateway is made with it.
    void SetUserInterface(UserInterface* ui);
    UserInterface& Ui() const { return *ui_; }

    // The start-up sequence (FormShow). Returns whether the settings were
    // complete, so the interactive face knows which page to open.
    bool FormShow();

    // The operations. Each goes through the one operation frame (the
    // program folder held, start and end stamped, a stop recorded, the
    // report pair written, the log's summary line, the exit status and, in
    // a window-less link, the alert) and leaves its record below.
    //
    // The background run (BACKGROUND; CHECK: the dry run): start-up, then
    // one run over the pending batches; sets the exit status.
    void SilentTimerTimer();
    // A run started by the user or by the background run. Returns whether it
    // went through (false: a pre-run check or an error stopped it); in the
    // window the error that stopped it is thrown again for its box.
    bool ProcessBatches();
    // The dry run of CHECK mode: stages and checks every pending batch,
    // changes nothing else. Returns whether everything was clean.
    bool CheckBatches();
    // RECONCILE mode: start-up, then the reconciliation of the range the
    // arguments after the mode word give.
    void SilentReconcile(const QStringList& arguments);
    // Reads every posting of the range back from the company file and
    // compares; changes nothing.
    const ReconcileRecord& ReconcilePostings(const ReconcileRange& range);
    // UNDO mode: start-up, then one batch taken back out of the company file
    // (or, UNDO ... CHECK, what would be).
    void SilentUndo(const UndoRequest& request);
    // The undo asked for in the window, once started up.
    const UndoRecord& UndoBatch(const UndoRequest& request);
    // What an undo of the batch file would do, as UNDO <file> CHECK FORCE
    // finds it, without a report: the window's preview (postings whose
    // company file was not recorded are counted, for the confirmation to
    // name). Changes nothing.
    UndoRecord PreviewUndo(const QString& batchFile);
    // DOCTOR [MAIL] and "Check set-up…": every check of the set-up, changing
    // nothing; sendTestMail: one test message to the alert's addresses.
    const SetupCheckRecord& CheckSetUp(bool sendTestMail);

    // The records of the last operations and their HTML reports (empty
    // before the first, or when it could not be written).
    const RunRecord& LastRun() const { return lastRun_; }
    QString LastRunReportPath() const { return lastRunReportPath_; }
    const CheckRecord& LastCheck() const { return lastCheck_; }
    const UndoRecord& LastUndo() const { return lastUndo_; }
    QString LastUndoReportPath() const { return lastUndoReportPath_; }
    const ReconcileRecord& LastReconcile() const { return lastReconcile_; }
    const SetupCheckRecord& LastSetupCheck() const { return lastSetupCheck_; }
    QString LastSetupCheckReportPath() const { return lastSetupCheckReportPath_; }
    QString LastReconcileReportPath() const { return lastReconcileReportPath_; }

    // Every batch the link remembers or registered, newest first; those posted
    // before it remembered their postings are marked so (they cannot be undone).
    QList<RememberedBatch> RememberedBatches();
    // Shutdown: ends the session, writes the logs and lets the program folder
    // go. Never throws; a log that cannot be written is reported on standard error.
    void FormClose();

    // How the program folder's lock names a window-less operation to another
    // link: its command line, mode word in capitals ("UNDO 1001").
    void SetOperationName(const QString& name) { operationName_ = name; }
    // The window takes it for each of its operations and lets it go after.
    FolderLock& ProgramFolderLock() { return folderLock_; }
    // The window keeps the staging database open only while it holds the
    // folder, so a window left open never keeps a scheduled run out: its
    // operations open it (OpenDatabase) and close it again.
    void SetDatabaseOnlyWhileHeld(bool onlyWhileHeld) { databaseOnlyWhileHeld_ = onlyWhileHeld; }
    // False when it is missing or does not open (the user has been told).
    bool OpenDatabase();
    void CloseDatabase();

    // The settings record, code mappings and lookup files.
    SettingsStore& Settings() { return settings_; }
    // The accounting gateway; null until the user interface is set.
    Gateway* Accounting() const { return gateway_.get(); }
    // The run's view of the staging database (null until it is opened).
    RunStore* Store() const { return runStore_.get(); }
    // The pause before a company-file session is opened (tests pass one that
    // does not sleep); set before the user interface.
    void SetSessionPause(CompanySession::Pause pause) { sessionPause_ = std::move(pause); }

    // The passwords come from the platform's credential store from now on,
    // aclink.ini only where the store has none (the program asks this; a link
    // that does not reads aclink.ini alone). What the log must hear about
    // them goes to the background log.
    void UseCredentialStore();
    Secrets& SecretValues() { return secrets_; }

    // Settings operations of the start-up sequence.
    void LoadSettings();
    bool SettingsComplete();
    void ApplySettings();

    const QString& ProgramFolder() const { return programFolder_; }
    bool FullDebug() const { return fullDebug_; }
    bool RequestLog() const { return requestLog_; }
    bool Background() const { return backgroundLog_.has_value(); }
    bool CheckOnly() const { return checkOnly_; }
    bool ReconcileOnly() const { return reconcileOnly_; }
    bool DoctorMode() const { return doctor_; }
    bool UndoMode() const { return undo_ != UndoKind::None; }
    bool RunInProgress() const { return runInProgress_; }
    // Exit status for schedulers: the last window-less operation's record
    // gives it (0 all done, 1 stopped, 3 done with failures, 4 control totals
    // differ, 5 another link held the folder), 2 when the background log
    // could not be written.
    int ExitCode() const { return exitCode_; }

    // The background log; only in background mode.
    QStringList* BackgroundLog() { return backgroundLog_ ? &*backgroundLog_ : nullptr; }
    QStringList& XmlLog() { return gateway_ ? gateway_->Channel().XmlLog() : xmlLog_; }
    QStringList& ModuleList() { return moduleList_; }

    // The company file's request processor (the session is the gateway's).
    void SetRequestProcessor(std::unique_ptr<RequestProcessor> processor);
    RequestProcessor* Processor() const { return processor_.get(); }

    QDateTime Now() const { return clock_(); }
    // Background_Logs/DDMMYYYY_HHMM.log for this moment (CHECK: DDMMYYYY_HHMM_check.log,
    // UNDO: DDMMYYYY_HHMM_undo.log, UNDO ... CHECK: DDMMYYYY_HHMM_undo_check.log,
    // RECONCILE: DDMMYYYY_HHMM_reconcile.log).
    QString BackgroundLogPath(const QDateTime& at) const;

private:
    // Carries the operation out in the frame; the exit status of a
    // window-less link is its record's.
    FrameOutcome Perform(Operation& operation);
    LinkParts Parts();
    QString KnownCompanyFile() const;
    void SendAlert(const OperationRecord& record, const QString& reportPath);
    void WriteLogsAtClose();
    void ConnectApplySteps();
    void OpenCompanySession(const QString& companyFile, bool remote);
    void ReportUpgradeNotes();

    QString programFolder_;
    FolderLock folderLock_;
    bool databaseOnlyWhileHeld_ = false;
    bool fullDebug_ = false;
    bool requestLog_ = false;
    Clock clock_;
    UserInterface* ui_ = nullptr;
    std::optional<QStringList> backgroundLog_;
    QStringList xmlLog_;
    QStringList moduleList_;
    bool runInProgress_ = false;
    bool checkOnly_ = false;
    bool reconcileOnly_ = false;
    bool doctor_ = false;
    enum class UndoKind { None, Undo, Check } undo_ = UndoKind::None;
    QString operationName_ = QStringLiteral("the window");
    bool closed_ = false;
    int exitCode_ = 0;
    RunRecord lastRun_;
    QString lastRunReportPath_;
    CheckRecord lastCheck_;
    UndoRecord lastUndo_;
    QString lastUndoReportPath_;
    ReconcileRecord lastReconcile_;
    QString lastReconcileReportPath_;
    SetupCheckRecord lastSetupCheck_;
    QString lastSetupCheckReportPath_;
    std::unique_ptr<RequestProcessor> processor_;
    SettingsStore settings_;
    CompanySession::Pause sessionPause_;
    std::unique_ptr<StagingDatabase> staging_;  // the database library stays out of this header
    std::unique_ptr<Gateway> gateway_;
    std::unique_ptr<RunStore> runStore_;
    QSet<QString> reportedUpgradeNotes_;  // settings applied again reopen the database
    Secrets secrets_;
};

}  // namespace tarvolaqb

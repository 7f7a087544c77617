#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/UserInterface.h"
#include "settings/AlertSettings.h"
#include "settings/CodeMappings.h"
#include "settings/PageRules.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsRecord.h"

namespace tarvolaqb {

// What applying the settings opens; provided by the layers above (the staging
// database and the company-file session). A step left empty is skipped.
struct ApplySteps {
    std::function<void()> closeDatabase;
    // Opens the staging database; throws with the engine's message when it cannot.
    std::function<void(const QString& sDatabaseFile, const QString& sPassword)> openDatabase;
    // Reopens the company-file session; its errors end the apply.
    std::function<void(const QString& sCompanyFile, bool bRemote)> openCompanySession;
    // Whether the company file holds the link customer (showing or hiding the page's warning).
    std::function<bool()> checkLinkCustomer;
};

// The settings record in "alsetup.cfg", the code mappings and the lookup
// files, with the rules of the Configuration Settings and Mapping pages. The
// window calls the page operations; the run reads Values() and Mappings().
// The question before a record is deleted, naming the row.
QString DeleteQuestion(const QString& row);

class SettingsStore : public QObject {
    Q_OBJECT
public:
    // The user interface may be given later, before any operation runs.
    SettingsStore(const QString& sProgramFolder, UserInterface* ui);

    void SetApplySteps(ApplySteps steps) { steps_ = std::move(steps); }
    void SetUserInterface(UserInterface* ui) { ui_ = ui; }
    // Off for the dry run: applying then reads the lookup files already in
    // the program folder and leaves the Pending folder as it is.
    void SetTakeOverLookupFiles(bool takeOver) { takeOverLookupFiles_ = takeOver; }

    SettingsRecord& Setup() { return setup_; }
    // The settings as the rest of the link reads them (pending edits included).
    const SettingsValues& Values() const { return setup_.Current(); }
    CodeMappings& Mappings() { return mappings_; }
    const CodeMappings& Mappings() const { return mappings_; }
    const ProgramOptions& Options() const { return options_; }
    // The [Alert] group of aclink.ini, read with the link's options.
    const AlertSettings& Alert() const { return alert_; }
    QString SettingsFilePath() const;
    QString DatabaseFilePath() const;

    // Loads "alsetup.cfg" when it exists, then shows the pending count.
    void LoadSettings();
    // Reports the first missing item; false when one is missing.
    bool SettingsComplete();
    // Opens the staging database, loads the lookup and mapping files, opens
    // the company-file session and checks the link customer. A post of the
    // settings applies them too, reopening the session only when the company
    // file or the remote connection changed.
    void ApplySettings();
    // Opens the staging database the settings name, and only that (the
    // window's operations, which open it for as long as they work). False,
    // told through the user interface, when it is missing or does not open.
    bool OpenDatabase();
    // Before the user saves the settings: a Pending or Processed folder that is
    // missing or takes no file, or a company file that is missing, is named
    // and the user asked whether to save anyway. True: go on saving.
    bool ConfirmSetupPaths();
    void ShowPendingCount();
    // Stamps the end of a run into the settings file without re-applying.
    void StampLastRun(const QDateTime& now);
    // Set when the staging database failed to open: the program must close.
    bool CloseRequested() const { return closeRequested_; }

    // Page rules of the main window.
    // Before a page change: false keeps the user on the page being left.
    bool PageChanging(MasterPage leaving);
    // After a page change: the controls the entered page shows.
    PageControls PageChanged(MasterPage entered);
    void MappingPageChanged(MappingPage inner);
    MasterPage ActivePage() const { return activePage_; }
    MappingPage InnerPage() const { return innerPage_; }
    RecordTable* CurrentTable() const { return current_; }
    std::optional<RecordButtonStates> RecordButtons() const;
    // Whether an action's button is both shown on the active page and enabled.
    bool RecordActionEnabled(RecordAction action) const;
    // Add, Save, Cancel or Delete on the current table, only where its button is enabled.
    void RunRecordAction(RecordAction action);

Q_SIGNALS:
    // The current table or its state changed (the window refreshes the buttons).
    void recordButtonsChanged();

private:
    enum class SessionReopen { Always, WhenItsSettingsChanged };
    // What the open company-file session was opened with.
    struct SessionTarget {
        QString companyFile;
        bool remote = false;
        bool operator==(const SessionTarget&) const = default;
    };
    void Apply(SessionReopen reopen);
    void AfterPost();
    void MakeCurrent(RecordTable* table);

    QString programFolder_;
    UserInterface* ui_;
    ProgramOptions options_;
    AlertSettings alert_;
    SettingsRecord setup_;
    CodeMappings mappings_;
    ApplySteps steps_;
    bool stamping_ = false;
    bool takeOverLookupFiles_ = true;
    bool closeRequested_ = false;
    std::optional<SessionTarget> sessionTarget_;
    MasterPage activePage_ = MasterPage::Process;
    MappingPage innerPage_ = MappingPage::Accounts;
    RecordTable* current_ = nullptr;
};

}  // namespace tarvolaqb

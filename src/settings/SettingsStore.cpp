#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>

#include "core/LinkError.h"
#include "settings/FolderCheck.h"
#include "settings/PendingFiles.h"
#include "settings/TableFiles.h"

namespace tarvolaqb {

SettingsStore::SettingsStore(const QString& sProgramFolder, UserInterface* ui)
    : programFolder_(sProgramFolder),
      ui_(ui),
      options_(ProgramOptions::Load(sProgramFolder)),
      alert_(AlertSettings::Load(sProgramFolder)),
      mappings_(sProgramFolder) {
    setup_.beforePost = [](SettingsValues& values) {
        values.InPath = NormalisedFolder(values.InPath);
        values.OutPath = NormalisedFolder(values.OutPath);
    };
    setup_.afterPost = [this] { AfterPost(); };
    for (RecordTable* table : std::initializer_list<RecordTable*>{
             &setup_, &mappings_.Accounts(), &mappings_.TaxCodes(), &mappings_.Terms()}) {
        connect(table, &RecordTable::stateChanged, this, [this, table] {
            if (table == current_) Q_EMIT recordButtonsChanged();
        });
    }
}

// The row is named, and the delete is said to be final: it is saved at once.
QString DeleteQuestion(const QString& row) {
    const QString question = QStringLiteral("Are you sure you wish to delete this Record?");
    if (row.isEmpty()) return question;
    return question + QStringLiteral("\n\n") + row +
           QStringLiteral("\n\nThe delete is saved at once and cannot be undone.");
}

// A folder that is missing or takes no file is caught when the user saves
// it, not by the next run after it has posted. The user may still save it (a
// share not mounted yet); a No keeps the change pending on the page.
bool SettingsStore::ConfirmSetupPaths() {
    if (!ui_ || ui_->IsBackground()) return true;
    if (setup_.State() != TableState::Edit && setup_.State() != TableState::Insert) return true;
    SettingsValues values = setup_.Current();
    values.InPath = NormalisedFolder(values.InPath);
    values.OutPath = NormalisedFolder(values.OutPath);
    const std::optional<SettingsValues>& saved = setup_.Saved();
    const QStringList problems = SettingsPathProblems(values, saved ? &*saved : nullptr);
    return problems.isEmpty() || ui_->AskYesNo(SavePathsQuestion(problems));
}

QString SettingsStore::SettingsFilePath() const {
    return QDir(programFolder_).filePath(QStringLiteral("alsetup.cfg"));
}

QString SettingsStore::DatabaseFilePath() const {
    return QDir(programFolder_).filePath(QStringLiteral("ACLINK.FDB"));
}

void SettingsStore::LoadSettings() {
    if (QFile::exists(SettingsFilePath())) setup_.Replace(LoadSettingsFile(SettingsFilePath()));
    ShowPendingCount();
}

bool SettingsStore::SettingsComplete() {
    const QString item = MissingSettingsItem(Values());
    if (item.isEmpty()) return true;
    ui_->Inform(IncompleteSettingsMessage(item));
    return false;
}

void SettingsStore::ApplySettings() {
    Apply(SessionReopen::Always);
}

void SettingsStore::Apply(SessionReopen reopen) {
    mappings_.CloseForApply();
    if (steps_.closeDatabase) steps_.closeDatabase();

    // A missing database has been named and nothing more is done; one that
    // does not open closes the window (the close takes effect back in the
    // event loop, the steps below still run).
    const bool missing = !QFile::exists(DatabaseFilePath());
    if (!OpenDatabase()) {
        if (missing) return;
        closeRequested_ = true;
        ui_->RequestClose();
    }
    if (!SettingsComplete()) return;

    const SettingsValues values = Values();
    mappings_.LoadLookupFiles(takeOverLookupFiles_ ? values.InPath : QString());
    mappings_.LoadMappingFiles();
    // The session's pause makes reopening it slow: a post reopens it only
    // when a setting it depends on has changed (or the last open failed).
    const SessionTarget target{values.CompanyFile, values.RemoteConnection};
    if (steps_.openCompanySession && (reopen == SessionReopen::Always || sessionTarget_ != target)) {
        sessionTarget_.reset();
        steps_.openCompanySession(values.CompanyFile, values.RemoteConnection);
        sessionTarget_ = target;
    }
    // The check itself shows or hides the customer warning on the page.
    if (steps_.checkLinkCustomer && !steps_.checkLinkCustomer()) ui_->ShowConfigurationPage();
}

bool SettingsStore::OpenDatabase() {
    const QString database = QDir::toNativeSeparators(DatabaseFilePath());
    if (!QFile::exists(database)) {
        const QString text = QStringLiteral("The accounting link database was not found\r") + database;
        ui_->ShowMessage({MessageKind::Error, text, QStringLiteral("Error: ") + text});
        return false;
    }
    try {
        if (steps_.openDatabase) steps_.openDatabase(database, options_.DatabasePassword);
    } catch (const std::exception& error) {
        ui_->Error(ErrorText(error));
        return false;
    }
    return true;
}

void SettingsStore::ShowPendingCount() {
    const int count = CountPendingFiles(Values().InPath);
    ui_->ShowPendingCount(PendingCountText(count), count > 0);
}

void SettingsStore::AfterPost() {
    SaveSettingsFile(setup_.Saved(), SettingsFilePath());
    if (!stamping_) Apply(SessionReopen::WhenItsSettingsChanged);
}

void SettingsStore::StampLastRun(const QDateTime& now) {
    const QScopedValueRollback stamping(stamping_, true);
    setup_.Change([&now](SettingsValues& values) { values.LastRun = now; });
    setup_.Post();
}

bool SettingsStore::PageChanging(MasterPage leaving) {
    innerPage_ = MappingPage::Accounts;
    return leaving != MasterPage::Setup || SettingsComplete();
}

PageControls SettingsStore::PageChanged(MasterPage entered) {
    activePage_ = entered;
    if (entered == MasterPage::Mapping) {
        mappings_.AddCostCentreMappings();
        MappingPageChanged(innerPage_);
    } else if (entered == MasterPage::Setup) {
        MakeCurrent(&setup_);
    }
    return ControlsForPage(entered);
}

void SettingsStore::MappingPageChanged(MappingPage inner) {
    innerPage_ = inner;
    switch (inner) {
        case MappingPage::Accounts:
            MakeCurrent(&mappings_.Accounts());
            break;
        case MappingPage::TaxCodes:
            MakeCurrent(&mappings_.TaxCodes());
            break;
        case MappingPage::Terms:
            MakeCurrent(&mappings_.Terms());
            break;
    }
}

void SettingsStore::MakeCurrent(RecordTable* table) {
    current_ = table;
    Q_EMIT recordButtonsChanged();
}

std::optional<RecordButtonStates> SettingsStore::RecordButtons() const {
    if (!current_) return std::nullopt;
    const TableState state = current_->State();
    return RecordButtonsFor(state, state != TableState::Inactive && current_->HasRecords());
}

bool SettingsStore::RecordActionEnabled(RecordAction action) const {
    if (!current_ || !RecordActionShown(action, activePage_)) return false;
    const std::optional<RecordButtonStates> states = RecordButtons();
    if (!states) return false;
    switch (action) {
        case RecordAction::Add:
            return states->add;
        case RecordAction::Save:
            return states->save;
        case RecordAction::Cancel:
            return states->cancel;
        case RecordAction::Delete:
            return states->del;
    }
    return false;
}

// A shortcut acts exactly where its button could be clicked: Del while a row
// is being added would otherwise drop the new row and delete a saved one.
void SettingsStore::RunRecordAction(RecordAction action) {
    if (!RecordActionEnabled(action)) return;
    switch (action) {
        case RecordAction::Add:
            current_->Append();
            break;
        case RecordAction::Save:
            if (current_ == &setup_ && !ConfirmSetupPaths()) break;
            current_->Post();
            break;
        case RecordAction::Cancel:
            current_->Cancel();
            break;
        case RecordAction::Delete:
            if (ui_->AskYesNo(DeleteQuestion(current_->DescribeCurrent()))) current_->Delete();
            break;
    }
}

}  // namespace tarvolaqb

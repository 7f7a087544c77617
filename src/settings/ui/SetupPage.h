#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvolaqb {
class SettingsRecord;
struct SettingsValues;

// The Configuration Settings page, bound to the settings record. Text and
// date edits stay pending until Save or Cancel; the three check boxes post at
// once (which saves and re-applies the settings).
// The credential store's refusal in plain words, with what to do; the
// store's own text follows as a detail.
QString StoreFailureText(const QString& detail);

class Secrets;

class SetupPage : public QWidget {
    Q_OBJECT
public:
    // Pickers answer the chosen folder or file, or an empty text when cancelled.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& sStartFolder)>;
    using FilePicker = std::function<QString(QWidget* parent, const QString& sStartFolder)>;

    SetupPage(SettingsRecord& record, QWidget* parent = nullptr);

    void SetFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }
    void SetFilePicker(FilePicker picker) { pickFile_ = std::move(picker); }
    // Opens an address of the maker's site (the RDS download links).
    std::function<void(const QString& sPath)> openSitePath;
    // Runs a post and shows what it raised; the window provides it.
    std::function<void(const std::function<void()>&)> guarded;

    // Stores the alert mail password typed on the page in the credential
    // store (never in aclink.ini) and answers what to tell the user. The
    // page's alert group shows once this is given.
    struct StoreAnswer {
        bool stored = false;
        QString text;  // what the store said
    };
    using AlertPasswordStore = std::function<StoreAnswer(const QString& password)>;
    void SetAlertPasswordStore(AlertPasswordStore store);
    // A password typed and not stored is not dropped unasked: Store (kept on
    // the page when storing fails), Discard, or Cancel (false: stay on the
    // page). Nobody is asked when a session ends.
    bool SettleTypedPassword(bool sessionEnding);

    // Shows the record's current values (after a load, a Cancel or a post).
    void Refresh();
    void SetCustomerWarning(bool visible);

    QPushButton* btnUpdates() const { return btnUpdates_; }
    QPushButton* btnCheckSetup() const { return btnCheckSetup_; }
    QDateEdit* edtCutover() const { return edtCutover_; }
    QLineEdit* edtAlertPassword() const { return edtAlertPassword_; }

    // Handlers of the page's controls.
    void edtInPathPropertiesButtonClick();
    void edtOutPathPropertiesButtonClick();
    void edtCoFilePropertiesButtonClick();
    void chbxRemotePropertiesChange();
    void lblServerRDSClick();
    void lblRDSClientClick();
    void btnStoreAlertPasswordClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildGeneral();
    QWidget* BuildPaths();
    QWidget* BuildReckon();
    QWidget* BuildRds();
    QWidget* BuildAlert();
    void PickFolder(QLineEdit* edit);
    void Apply(const std::function<void(SettingsValues&)>& change);
    void ToggleSwitch(QCheckBox* box);

    SettingsRecord& record_;
    FolderPicker pickFolder_;
    FilePicker pickFile_;
    QString lastFolder_;
    bool refreshing_ = false;
    QDateEdit* edtCutover_ = nullptr;
    QPushButton* btnUpdates_ = nullptr;
    QPushButton* btnCheckSetup_ = nullptr;
    QLineEdit* edtInPath_ = nullptr;
    QLineEdit* edtOutPath_ = nullptr;
    QLineEdit* edtCoFile_ = nullptr;
    QCheckBox* chbxRemote_ = nullptr;
    QCheckBox* chbxUseClass_ = nullptr;
    QCheckBox* chbxPOCreditTax_ = nullptr;
    QLabel* lblTaxWarn_ = nullptr;
    QLabel* lblCustWarn_ = nullptr;
    QGroupBox* gbRDS_ = nullptr;
    QGroupBox* gbAlert_ = nullptr;
    QLineEdit* edtAlertPassword_ = nullptr;
    QLabel* lblAlertPassword_ = nullptr;
    AlertPasswordStore storeAlertPassword_;
};

// Stores the alert password typed on the page; stored when the store
// answers it back afterwards.
SetupPage::StoreAnswer StoreAlertPassword(Secrets& secrets, const QString& password);

}  // namespace tarvolaqb

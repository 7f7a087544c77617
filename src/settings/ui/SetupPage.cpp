/*
 * Builds the settings page as stacked group boxes and keeps it in step with a SettingsRecord. A
 * user change goes through Apply into record_.Change, while Refresh copies record_.Current() back
 * into the widgets; the shared refreshing_ flag keeps each direction from setting off the other.
 * The folder and file pickers are function members with dialog defaults, and the three switches
 * post the record at once through guarded. The alert password group appears only once a store
 * function is set, and SettleTypedPassword decides what becomes of a password typed but not
 * stored.
 */
#include "settings/ui/SetupPage.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include "settings/Secrets.h"
#include "settings/SettingsRecord.h"

namespace tarvolaqb {
namespace {

// The day shown for an empty Cutover Date (shown blank).
const QDate kNoDate(1900, 1, 1);

// Warning labels start hidden; lblCustWarn_ is shown and hidden through SetCustomerWarning.
QLabel* WarningLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

QLabel* LinkLabel(const char* name, const QString& text, QWidget* parent) {
    // The caption is HTML-escaped into an anchor whose target is only "#": the click is handled
    // through linkActivated, not by following the link.
    auto* label = new QLabel(
        QStringLiteral("<a href=\"#\" style=\"color: blue;\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

// A line edit with an ellipsis button, as the path fields have.
QWidget* ButtonEdit(QLineEdit* edit, QToolButton* button, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit->setParent(box);
    button->setParent(box);
    button->setText(QStringLiteral("..."));
    // The button is named after the edit plus "Button", so the edit must have its object name
    // before this call, as each caller here gives it.
    button->setObjectName(edit->objectName() + QStringLiteral("Button"));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return box;
}

QString DefaultFolderPicker(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Select Folder"), start);
}

QString DefaultFilePicker(QWidget* parent, const QString& start) {
    // Opens in the start folder, filtered to company files, and accepts only an existing file; a
    // cancelled dialog returns an empty string, which the caller takes as no choice.
    QFileDialog dialog(parent, QStringLiteral("Company File"), start,
                       QStringLiteral("QB Company Files (*.qbw);;All Files (*.*)"));
    dialog.setObjectName(QStringLiteral("CompanyFileDialog"));
    dialog.setDefaultSuffix(QStringLiteral("qbw"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

SetupPage::SetupPage(SettingsRecord& record, QWidget* parent)
    : QWidget(parent), record_(record), pickFolder_(DefaultFolderPicker), pickFile_(DefaultFilePicker) {
    setObjectName(QStringLiteral("tsSetup"));
    guarded = [](const std::function<void()>& step) { step(); };
    lblTaxWarn_ = WarningLabel(
        "lblTaxWarn",
        QStringLiteral(
            "You must setup a zero rate Tax Item in Reckon with the name TVL before processing any batches"),
        this);
    lblCustWarn_ = WarningLabel(
        "lblCustWarn",
        QStringLiteral(
            "You must setup a Customer in Reckon with the name Tarvola before processing any batches"),
        this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildGeneral());
    layout->addWidget(BuildPaths());
    layout->addWidget(BuildReckon());
    layout->addWidget(lblTaxWarn_);
    layout->addWidget(lblCustWarn_);
    layout->addWidget(BuildRds());
    layout->addWidget(BuildAlert());
    layout->addStretch(1);
    // Refresh runs last, once every widget it writes to exists.
    Refresh();
}

QWidget* SetupPage::BuildGeneral() {
    auto* group = new QGroupBox(QStringLiteral("General"), this);
    edtCutover_ = new QDateEdit(group);
    edtCutover_->setObjectName(QStringLiteral("edtCutover"));
    edtCutover_->setCalendarPopup(true);
    // The earliest date doubles as "no date": the special value text shows the minimum as a blank.
    edtCutover_->setMinimumDate(kNoDate);
    edtCutover_->setSpecialValueText(QStringLiteral(" "));
    edtCutover_->setMinimumWidth(120);
    // An empty Cutover Date opens its calendar on today, not on the blank day of 1900.
    edtCutover_->calendarWidget()->installEventFilter(this);
    connect(edtCutover_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // Dates set by Refresh are not written back into the record.
        if (refreshing_) return;
        // Example: picking the blank minimum stores an invalid QDate, and Refresh later shows an
        // invalid Cutover as kNoDate again.
        Apply([&date](SettingsValues& values) { values.Cutover = date == kNoDate ? QDate() : date; });
    });
    btnUpdates_ = new QPushButton(QStringLiteral("Check for Updates"), group);
    btnUpdates_->setObjectName(QStringLiteral("btnUpdates"));
    btnCheckSetup_ = new QPushButton(QStringLiteral("Check set-up\u2026"), group);
    btnCheckSetup_->setObjectName(QStringLiteral("btnCheckSetup"));
    btnCheckSetup_->setToolTip(
        QStringLiteral("Everything that would make a scheduled run fail, and what to do (tarvolaqb DOCTOR)"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Cutover Date:"), group));
    row->addWidget(edtCutover_);
    row->addStretch(1);
    row->addWidget(btnCheckSetup_);
    row->addWidget(btnUpdates_);
    return group;
}

QWidget* SetupPage::BuildPaths() {
    auto* group =
        new QGroupBox(QStringLiteral("Tarvola Accounting File Paths (Tarvola Update 240 or Higher)"), this);
    auto* form = new QFormLayout(group);
    // Made without a parent; ButtonEdit reparents the edit and its button into one row widget.
    edtInPath_ = new QLineEdit;
    edtInPath_->setObjectName(QStringLiteral("edtInPath"));
    edtOutPath_ = new QLineEdit;
    edtOutPath_->setObjectName(QStringLiteral("edtOutPath"));
    auto* inButton = new QToolButton;
    auto* outButton = new QToolButton;
    form->addRow(QStringLiteral("Pending Path:"), ButtonEdit(edtInPath_, inButton, group));
    form->addRow(QStringLiteral("Processed Path:"), ButtonEdit(edtOutPath_, outButton, group));
    connect(inButton, &QToolButton::clicked, this, &SetupPage::edtInPathPropertiesButtonClick);
    connect(outButton, &QToolButton::clicked, this, &SetupPage::edtOutPathPropertiesButtonClick);
    // textEdited fires only on typing, not on setText, so Refresh and the pickers do not write the
    // record a second time.
    connect(edtInPath_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Apply([&text](SettingsValues& v) { v.InPath = text; }); });
    connect(edtOutPath_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Apply([&text](SettingsValues& v) { v.OutPath = text; }); });
    return group;
}

QWidget* SetupPage::BuildReckon() {
    auto* group = new QGroupBox(QStringLiteral("Reckon"), this);
    auto* layout = new QVBoxLayout(group);
    edtCoFile_ = new QLineEdit;
    edtCoFile_->setObjectName(QStringLiteral("edtCoFile"));
    auto* fileButton = new QToolButton;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Company File:"), ButtonEdit(edtCoFile_, fileButton, group));
    layout->addLayout(form);
    connect(fileButton, &QToolButton::clicked, this, &SetupPage::edtCoFilePropertiesButtonClick);
    connect(edtCoFile_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Apply([&text](SettingsValues& v) { v.CompanyFile = text; }); });

    chbxRemote_ = new QCheckBox(
        QStringLiteral("Company file is remote and will use \"Reckon Remote Data Sharing\" (RDS) for network "
                       "communication"),
        group);
    chbxRemote_->setObjectName(QStringLiteral("chbxRemote"));
    chbxUseClass_ = new QCheckBox(QStringLiteral("Use Reckon Class for General Ledger Reporting"), group);
    chbxUseClass_->setObjectName(QStringLiteral("chbxUseClass"));
    chbxPOCreditTax_ = new QCheckBox(QStringLiteral("Reckon 2015 R2 and later"), group);
    chbxPOCreditTax_->setObjectName(QStringLiteral("chbxPOCreditTax"));
    for (QCheckBox* box : {chbxRemote_, chbxUseClass_, chbxPOCreditTax_}) {
        layout->addWidget(box);
        // clicked fires on user clicks only, not on the setChecked calls in Refresh.
        connect(box, &QCheckBox::clicked, this, [this, box] { ToggleSwitch(box); });
    }
    // The remote caption is long: it wraps in a label beside a box without text.
    auto* remoteCaption = new QLabel(chbxRemote_->text(), group);
    remoteCaption->setObjectName(QStringLiteral("lblRemote"));
    remoteCaption->setWordWrap(true);
    remoteCaption->setBuddy(chbxRemote_);
    // The box keeps its caption as its accessible name after its text is cleared; the wrapping
    // label is its buddy.
    chbxRemote_->setAccessibleName(chbxRemote_->text());
    chbxRemote_->setText(QString());
    auto* remoteRow = new QHBoxLayout;
    // The new row takes the box's place in the layout before the box moves into it, so the three
    // switches keep their order.
    layout->insertLayout(layout->indexOf(chbxRemote_), remoteRow);
    layout->removeWidget(chbxRemote_);
    remoteRow->addWidget(chbxRemote_, 0, Qt::AlignTop);
    remoteRow->addWidget(remoteCaption, 1);
    return group;
}

QWidget* SetupPage::BuildRds() {
    gbRDS_ = new QGroupBox(QStringLiteral("Reckon RDS Download Links"), this);
    gbRDS_->setObjectName(QStringLiteral("gbRDS"));
    auto* server =
        LinkLabel("lblServerRDS", QStringLiteral("Remote Data Sharing Installation: SERVER"), gbRDS_);
    auto* client =
        LinkLabel("lblRDSClient", QStringLiteral("Remote Data Sharing Installation: CLIENT"), gbRDS_);
    connect(server, &QLabel::linkActivated, this, &SetupPage::lblServerRDSClick);
    connect(client, &QLabel::linkActivated, this, &SetupPage::lblRDSClientClick);
    auto* layout = new QVBoxLayout(gbRDS_);
    layout->addWidget(server);
    layout->addWidget(client);
    // Hidden until chbxRemotePropertiesChange runs with the remote box checked.
    gbRDS_->hide();
    return gbRDS_;
}

// The alert mail password: typed, stored, and gone from the field; the page
// never shows a stored value.
QWidget* SetupPage::BuildAlert() {
    gbAlert_ = new QGroupBox(QStringLiteral("Alert E-mail"), this);
    gbAlert_->setObjectName(QStringLiteral("gbAlert"));
    edtAlertPassword_ = new QLineEdit(gbAlert_);
    edtAlertPassword_->setObjectName(QStringLiteral("edtAlertPassword"));
    edtAlertPassword_->setEchoMode(QLineEdit::Password);
    edtAlertPassword_->setPlaceholderText(QStringLiteral("type a new password to store it"));
    auto* store = new QPushButton(QStringLiteral("Store Password"), gbAlert_);
    store->setObjectName(QStringLiteral("btnStoreAlertPassword"));
    lblAlertPassword_ = new QLabel(gbAlert_);
    lblAlertPassword_->setObjectName(QStringLiteral("lblAlertPassword"));
    lblAlertPassword_->setWordWrap(true);
    connect(store, &QPushButton::clicked, this, &SetupPage::btnStoreAlertPasswordClick);
    connect(edtAlertPassword_, &QLineEdit::returnPressed, this, &SetupPage::btnStoreAlertPasswordClick);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Mail Password:"), gbAlert_));
    row->addWidget(edtAlertPassword_, 1);
    row->addWidget(store);
    auto* layout = new QVBoxLayout(gbAlert_);
    layout->addLayout(row);
    layout->addWidget(lblAlertPassword_);
    gbAlert_->hide();
    return gbAlert_;
}

void SetupPage::SetAlertPasswordStore(AlertPasswordStore store) {
    storeAlertPassword_ = std::move(store);
    // With no store function the group is hidden and the store button does nothing.
    gbAlert_->setVisible(static_cast<bool>(storeAlertPassword_));
}

void SetupPage::btnStoreAlertPasswordClick() {
    if (!storeAlertPassword_) return;
    const QString password = edtAlertPassword_->text();
    // An empty field only asks for a password; the store is not called.
    if (password.isEmpty()) {
        lblAlertPassword_->setText(QStringLiteral("Type the password first."));
        return;
    }
    const StoreAnswer answer = storeAlertPassword_(password);
    // On success the field is cleared, so nothing typed stays on screen.
    if (answer.stored) {
        edtAlertPassword_->clear();
        lblAlertPassword_->setText(answer.text);
        return;
    }
    // The typed password stays, for another try or to copy into aclink.ini.
    lblAlertPassword_->setText(StoreFailureText(answer.text));
}

SetupPage::StoreAnswer StoreAlertPassword(Secrets& secrets, const QString& password) {
    const QString text = secrets.StoreValue(Secret::AlertPassword, password);
    // Stored counts only when reading the secret back gives exactly the typed password; the text
    // StoreValue returned is passed on either way.
    return {secrets.Resolve(Secret::AlertPassword, QString()) == password, text};
}

QString StoreFailureText(const QString& detail) {
    return QStringLiteral(
               "The password could not be stored: the desktop's password store (its keyring) does not "
               "answer. Start the desktop's keyring (log in to a desktop session) and store the password "
               "again, or keep it in aclink.ini as Password= under [Alert].") +
           (detail.trimmed().isEmpty() ? QString()
                                       : QStringLiteral(" (The store said: %1)").arg(detail.trimmed()));
}

bool SetupPage::SettleTypedPassword(bool sessionEnding) {
    // Nothing typed, or no store: nothing to settle.
    if (!storeAlertPassword_ || edtAlertPassword_->text().isEmpty()) return true;
    // When the session ends no dialog is shown and the typed password is dropped.
    if (sessionEnding) {
        edtAlertPassword_->clear();
        return true;
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                    QStringLiteral("The mail password you typed is not stored. Store it now?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnstoredPasswordBox"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            btnStoreAlertPasswordClick();
            // Save counts as settled only when the store cleared the field, which happens on
            // success; a failed store keeps the text and returns false.
            return edtAlertPassword_->text().isEmpty();
        case QMessageBox::Discard:
            edtAlertPassword_->clear();
            return true;
        // Cancel, Escape and closing the box return false and keep the typed password.
        default:
            return false;
    }
}

void SetupPage::Apply(const std::function<void(SettingsValues&)>& change) {
    // The record's state change would redraw the page from the values before the change.
    const QScopedValueRollback refreshing(refreshing_, true);
    record_.Change(change);
}

void SetupPage::Refresh() {
    // A Refresh begun during another Refresh, or during Apply, returns at once.
    if (refreshing_) return;
    const QScopedValueRollback refreshing(refreshing_, true);
    const SettingsValues& values = record_.Current();
    edtCutover_->setDate(values.Cutover.isValid() ? values.Cutover : kNoDate);
    for (auto [edit, text] : {std::pair{edtInPath_, &values.InPath}, std::pair{edtOutPath_, &values.OutPath},
                              std::pair{edtCoFile_, &values.CompanyFile}})
        if (edit->text() != *text) edit->setText(*text);
    chbxRemote_->setChecked(values.RemoteConnection);
    chbxUseClass_->setChecked(values.UseClass);
    chbxPOCreditTax_->setChecked(values.PostPOCreditTax);
    // The RDS group follows the remote box after every refresh.
    chbxRemotePropertiesChange();
}

bool SetupPage::eventFilter(QObject* watched, QEvent* event) {
    // Only the calendar's displayed month moves to today; the date stays blank until a day is
    // picked.
    if (event->type() == QEvent::Show && watched == edtCutover_->calendarWidget() &&
        edtCutover_->date() == kNoDate) {
        const QDate today = QDate::currentDate();
        edtCutover_->calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QWidget::eventFilter(watched, event);
}

void SetupPage::SetCustomerWarning(bool visible) {
    lblCustWarn_->setVisible(visible);
}

void SetupPage::PickFolder(QLineEdit* edit) {
    const QString current = edit->text().trimmed();
    // Starts in the field's folder, or in the last folder picked on this page when the field is
    // empty.
    const QString chosen = pickFolder_(this, current.isEmpty() ? lastFolder_ : current);
    if (chosen.isEmpty()) return;
    lastFolder_ = chosen;
    // The record gets native separators, while lastFolder_ keeps the form the picker returned.
    const QString folder = QDir::toNativeSeparators(chosen);
    Apply([edit, this, &folder](SettingsValues& values) {
        (edit == edtInPath_ ? values.InPath : values.OutPath) = folder;
    });
    // setText after Apply emits no textEdited, so the record is not written twice.
    edit->setText(folder);
}

void SetupPage::edtInPathPropertiesButtonClick() {
    PickFolder(edtInPath_);
}

void SetupPage::edtOutPathPropertiesButtonClick() {
    PickFolder(edtOutPath_);
}

void SetupPage::edtCoFilePropertiesButtonClick() {
    const QString current = record_.Current().CompanyFile.trimmed();
    // Starts in the current company file's folder; with no file set the dialog gets no start
    // folder.
    const QString chosen = pickFile_(this, current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    if (chosen.isEmpty()) return;
    // The chosen file is stored as an absolute path with native separators.
    const QString file = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    Apply([&file](SettingsValues& values) { values.CompanyFile = file; });
    edtCoFile_->setText(file);
}

void SetupPage::ToggleSwitch(QCheckBox* box) {
    // Switch states set by Refresh are not written back.
    if (refreshing_) return;
    const bool on = box->isChecked();
    // One handler serves all three boxes; the box pointer picks the field.
    Apply([&](SettingsValues& values) {
        if (box == chbxRemote_) values.RemoteConnection = on;
        if (box == chbxUseClass_) values.UseClass = on;
        if (box == chbxPOCreditTax_) values.PostPOCreditTax = on;
    });
    chbxRemotePropertiesChange();
    // A switch posts at once, taking any pending edits of the record with it.
    guarded([this] { record_.Post(); });
    // The page is redrawn from the record as the post left it.
    Refresh();
}

void SetupPage::chbxRemotePropertiesChange() {
    gbRDS_->setVisible(chbxRemote_->isChecked());
}

void SetupPage::lblServerRDSClick() {
    // Does nothing while openSitePath is unset.
    if (openSitePath) openSitePath(QStringLiteral("/downloads/quickbooks/RDSServer.exe"));
}

void SetupPage::lblRDSClientClick() {
    // Does nothing while openSitePath is unset.
    if (openSitePath) openSitePath(QStringLiteral("/downloads/quickbooks/RDS30Client.exe"));
}

}  // namespace tarvolaqb

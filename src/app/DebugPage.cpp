/*
 * Builds the Debug tab. Two read-only XML panes sit over a grid and a verify text, with controls
 * below. SetLists supplies the list queries later; until then the view-table button does nothing
 * and the grid stays empty. guarded wraps the view-table step; by default it just runs it, and the
 * owner may replace it to report errors. BindGrid rebuilds the grid's model from the list dataset
 * on each call.
 */
#include "app/DebugPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ReckonLists.h"
#include "gateway/ListQuery.h"
#include "settings/ui/LookupModel.h"

namespace tarvolaqb {
namespace {

// Hidden at creation; only events in this page show it.
QLabel* RedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    label->hide();
    return label;
}

// Read-only, no wrap and a small monospace font, so XML keeps its indentation.
QPlainTextEdit* Memo(const char* name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFont(QStringLiteral("monospace"), 8));
    return memo;
}

}  // namespace

DebugPage::DebugPage(QWidget* parent)
    : QWidget(parent),
      RawXML_(Memo("RawXML", this)),
      ResponseXML_(Memo("ResponseXML", this)),
      QBGrid_(new QTableView(this)),
      memVerify_(Memo("memVerify", this)),
      NoTransTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("tsDebug"));
    // With this default, an exception from the step passes straight to the caller until the owner
    // sets guarded.
    guarded = [](const std::function<void()>& step) { step(); };
    QBGrid_->setObjectName(QStringLiteral("QBGrid"));
    QBGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels, for example 14 gives 20.
    QBGrid_->verticalHeader()->setDefaultSectionSize(QBGrid_->fontMetrics().height() + 6);
    memVerify_->hide();
    NoTransTimer_->setObjectName(QStringLiteral("NoTransTimer"));
    NoTransTimer_->setSingleShot(true);
    NoTransTimer_->setInterval(5000);

    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(RawXML_);
    panes->addWidget(ResponseXML_);
    auto* middle = new QSplitter(Qt::Horizontal, this);
    middle->addWidget(QBGrid_);
    middle->addWidget(memVerify_);
    // The grid gets three times the stretch of the verify pane.
    middle->setStretchFactor(0, 3);
    auto* rows = new QSplitter(Qt::Vertical, this);
    rows->addWidget(panes);
    rows->addWidget(middle);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows, 1);
    layout->addWidget(BuildBottom());
    // Each ShowNoTransformationFile restarts the single-shot timer, so the label hides 5 seconds
    // after the latest call.
    connect(NoTransTimer_, &QTimer::timeout, this, [this] {
        NoTransTimer_->stop();
        lblNoTransFile_->hide();
    });
}

// Defined here, where LookupModel is complete, because unique_ptr needs the full type to delete
// it.
DebugPage::~DebugPage() = default;

QWidget* DebugPage::BuildBottom() {
    auto* bottom = new QWidget(this);
    auto* btnViewTable = new QPushButton(QStringLiteral("View Selected Table"), bottom);
    btnViewTable->setObjectName(QStringLiteral("btnViewTable"));
    cbxTableName_ = new QComboBox(bottom);
    cbxTableName_->setObjectName(QStringLiteral("cbxTableName"));
    // Editable, so any object name may be typed besides the preset ones; the click handler trims
    // it.
    cbxTableName_->setEditable(true);
    cbxTableName_->addItems({"Account", "Vendor", "JournalEntry", "StandardTerms", "SalesTaxCode", "Bill",
                             "DateDrivenTerms", "Customer"});
    cbxTableName_->setCurrentText(QStringLiteral("Account"));
    auto* cxButton4 = new QPushButton(QStringLiteral("Copy XML to Clipboard"), bottom);
    cxButton4->setObjectName(QStringLiteral("cxButton4"));
    chbxSaveVerify_ = new QCheckBox(QStringLiteral("Save Field Defs"), bottom);
    chbxSaveVerify_->setObjectName(QStringLiteral("chbxSaveVerify"));
    auto* cbxSaveResponseXML = new QCheckBox(QStringLiteral("Save Response XML"), bottom);
    cbxSaveResponseXML->setObjectName(QStringLiteral("cbxSaveResponseXML"));
    lblNoTransFile_ =
        RedLabel("lblNoTransFile", QStringLiteral("No transformation file exists for this request"), bottom);
    lblVerify_ = RedLabel("lblVerify", QStringLiteral("Verify File is Missing"), bottom);
    lblMismatch_ = RedLabel("lblMismatch", QStringLiteral("Field Count Mismatch"), bottom);

    auto* controls = new QHBoxLayout;
    controls->addWidget(btnViewTable);
    controls->addWidget(cbxTableName_);
    controls->addWidget(cxButton4);
    controls->addStretch(1);
    auto* labels = new QHBoxLayout;
    labels->addWidget(chbxSaveVerify_);
    labels->addWidget(cbxSaveResponseXML);
    labels->addWidget(lblNoTransFile_);
    labels->addWidget(lblVerify_);
    labels->addWidget(lblMismatch_);
    labels->addStretch(1);
    auto* layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addLayout(labels);
    // Only View Selected Table runs through guarded; the copy button calls its handler directly.
    connect(btnViewTable, &QPushButton::clicked, this, [this] { guarded([this] { btnViewTableClick(); }); });
    connect(cxButton4, &QPushButton::clicked, this, &DebugPage::cxButton4Click);
    return bottom;
}

void DebugPage::ShowRequest(const QString& xml) {
    RawXML_->setPlainText(xml);
}

void DebugPage::ShowResponse(const QString& xml) {
    ResponseXML_->setPlainText(xml);
}

void DebugPage::ShowNoTransformationFile() {
    lblNoTransFile_->show();
    NoTransTimer_->start();
}

void DebugPage::BindGrid(bool bound) {
    // The old model and rows are dropped first, so when unbound, with no lists or with an inactive
    // dataset, the grid gets a null model and shows nothing.
    model_.reset();
    rows_ = {};
    if (bound && lists_ && lists_->DataSet().Active()) {
        rows_ = LookupDataOf(lists_->DataSet());
        QList<LookupColumn> columns = BuildLookupColumns(rows_.fields, QString(), QString());
        model_ = std::make_unique<LookupModel>(rows_, columns);
    }
    QBGrid_->setModel(model_.get());
}

void DebugPage::btnViewTableClick() {
    memVerify_->hide();
    if (!lists_) return;
    const QString object = cbxTableName_->currentText().trimmed();
    // The query result becomes the lists' dataset, which BindGrid then shows.
    lists_->RunQuery(object, QString());
    BindGrid(true);
    // With the box ticked the definitions are saved before the check, so the check runs after the
    // save.
    if (chbxSaveVerify_->isChecked()) lists_->SaveFieldDefs(object);
    const FieldDefsCheck check = lists_->VerifyFieldDefs(object);
    // Once shown, the two labels stay for the rest of the session.
    if (check.fileMissing) lblVerify_->show();
    if (check.countMismatch) lblMismatch_->show();
    memVerify_->setPlainText(check.differences.join(QLatin1Char('\n')));
    // The verify pane appears only when there are differences to show.
    memVerify_->setVisible(!check.differences.isEmpty());
}

void DebugPage::cxButton4Click() {
    // Copies the request pane, not the response.
    QApplication::clipboard()->setText(RawXML_->toPlainText());
}

}  // namespace tarvolaqb

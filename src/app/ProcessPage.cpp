/*
 * Builds the Process page. A top strip holds the last run time, the pending count and the progress
 * bar. Below it come a busy-folder notice, the last run's outcome with a report button, the
 * progress grid and the Undo and Reconcile buttons. The grid shows a ProgressGridModel held by
 * reference, so the model must outlive the page. For each row, the page builds the error list text
 * from the model's notes and the batch outcome's rejected postings. The outcome and busy labels
 * are hidden whenever they have nothing to show. openFile is a replaceable hook through which
 * reports are opened.
 */
#include "app/ProcessPage.h"

#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ProgressGridModel.h"
#include "app/RunOutcomeText.h"
#include "report/FixHints.h"
#include "report/RunRecord.h"
#include "settings/PendingFiles.h"
#include "settings/ui/MappingGrid.h"

namespace tarvolaqb {

ProcessPage::ProcessPage(ProgressGridModel& progress, QWidget* parent)
    : QWidget(parent),
      progress_(progress),
      edtLastRun_(new QDateTimeEdit(this)),
      lblCount_(new QLabel(PendingCountTextBeforeFirstCount(), this)),
      edtProgress_(new QProgressBar(this)),
      lblRunOutcome_(new QLabel(this)),
      btnRunReport_(new QPushButton(QStringLiteral("Open run report"), this)),
      DBViewProgress_(new QTableView(this)),
      btnUndoBatch_(new QPushButton(QStringLiteral("Undo a batch\u2026"), this)),
      btnReconcile_(new QPushButton(QStringLiteral("Reconcile\u2026"), this)) {
    setObjectName(QStringLiteral("tsProcess"));
    edtLastRun_->setObjectName(QStringLiteral("edtLastRun"));
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    edtProgress_->setObjectName(QStringLiteral("edtProgress"));
    lblRunOutcome_->setObjectName(QStringLiteral("lblRunOutcome"));
    btnRunReport_->setObjectName(QStringLiteral("btnRunReport"));
    DBViewProgress_->setObjectName(QStringLiteral("DBViewProgress"));
    btnUndoBatch_->setObjectName(QStringLiteral("btnUndoBatch"));
    btnReconcile_->setObjectName(QStringLiteral("btnReconcile"));
    // By default the path goes to the desktop's handler for local files; the hook is public and
    // can be replaced.
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // Bound to the settings' LastRun and never edited here.
    edtLastRun_->setEnabled(false);
    edtLastRun_->setReadOnly(true);
    edtLastRun_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edtLastRun_->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
    edtLastRun_->setSpecialValueText(QStringLiteral(" "));
    // The minimum date, shown through the blank special-value text, makes an unset last run look
    // empty; ShowLastRun uses it for an invalid time too.
    edtLastRun_->setDateTime(edtLastRun_->minimumDateTime());
    edtLastRun_->setMinimumWidth(130);
    edtProgress_->setMinimumWidth(80);
    // Sized for the text of a count of 100 plus 4 pixels, so the strip need not relayout as
    // smaller counts change.
    lblCount_->setMinimumWidth(lblCount_->fontMetrics().horizontalAdvance(PendingCountText(100)) + 4);
    edtProgress_->setValue(0);

    auto* lastRun = new QLabel(QStringLiteral("Last Run"), this);
    lastRun->setBuddy(edtLastRun_);
    auto* strip = new QHBoxLayout;
    strip->addWidget(lastRun);
    strip->addWidget(edtLastRun_);
    strip->addSpacing(12);
    strip->addWidget(lblCount_);
    strip->addWidget(edtProgress_, 1);

    lblRunOutcome_->setWordWrap(true);
    lblRunOutcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Both the outcome label and its report button stay hidden until ShowRunOutcome has something
    // to show.
    lblRunOutcome_->hide();
    btnRunReport_->hide();
    connect(btnRunReport_, &QPushButton::clicked, this, [this] {
        // With no report path or no hook, the click does nothing.
        if (!reportPath_.isEmpty() && openFile) openFile(reportPath_);
    });
    auto* outcome = new QHBoxLayout;
    outcome->addWidget(lblRunOutcome_, 1);
    outcome->addWidget(btnRunReport_, 0, Qt::AlignTop);

    // The view does not own the model; the page's caller keeps it alive.
    DBViewProgress_->setModel(&progress);
    DBViewProgress_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBViewProgress_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBViewProgress_->setSortingEnabled(false);
    DBViewProgress_->setAlternatingRowColors(true);
    DBViewProgress_->setWordWrap(false);
    DBViewProgress_->verticalHeader()->hide();
    DBViewProgress_->horizontalHeader()->setStretchLastSection(true);
    SizeColumns();
    // Kept as a column so the run can still write it.
    DBViewProgress_->setColumnHidden(static_cast<int>(ProgressColumn::Progress), true);

    // The Error List's pop-up button (or a double click on the cell) shows the module's whole list.
    const int errorList = static_cast<int>(ProgressColumn::ErrorList);
    // The delegate is parented on the view, so it is deleted along with it.
    auto* popup = new PickButtonDelegate(DBViewProgress_);
    DBViewProgress_->setItemDelegateForColumn(errorList, popup);
    connect(popup, &PickButtonDelegate::buttonClicked, this,
            [this](const QModelIndex& index) { ShowErrorList(index.row()); });
    // A double click on any other column is ignored.
    connect(DBViewProgress_, &QTableView::doubleClicked, this, [this, errorList](const QModelIndex& index) {
        if (index.column() == errorList) ShowErrorList(index.row());
    });

    // What follows a run: a batch taken back out, the month-end check.
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(btnUndoBatch_);
    actions->addWidget(btnReconcile_);

    // Another link at work in the program folder, above the last run's outcome.
    lblFolderBusy_ = new QLabel(this);
    lblFolderBusy_->setObjectName(QStringLiteral("lblFolderBusy"));
    lblFolderBusy_->setWordWrap(true);
    lblFolderBusy_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The text is set by ShowFolderBusy, and an empty text keeps it hidden.
    lblFolderBusy_->setStyleSheet(QStringLiteral("color: #8a5300; font-weight: bold;"));
    lblFolderBusy_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addWidget(lblFolderBusy_);
    layout->addLayout(outcome);
    layout->addWidget(DBViewProgress_, 1);
    layout->addLayout(actions);
}

void ProcessPage::SetBatchActionsEnabled(bool enabled, const QString& whyNot) {
    // Both buttons share the state; enabling them clears the tooltip, and disabling shows whyNot.
    for (QPushButton* button : {btnUndoBatch_, btnReconcile_}) {
        button->setEnabled(enabled);
        button->setToolTip(enabled ? QString() : whyNot);
    }
}

void ProcessPage::ShowFolderBusy(const QString& text) {
    lblFolderBusy_->setText(text);
    lblFolderBusy_->setVisible(!text.isEmpty());
}

// The fixed columns are narrow, their captions wrapped on two lines, so the
// Error List keeps the rest of the page's width at the window's default size.
void ProcessPage::SizeColumns() {
    QHeaderView* header = DBViewProgress_->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    // Room for two lines of caption plus 8 pixels, so wrapped captions are not clipped.
    header->setMinimumHeight(2 * header->fontMetrics().lineSpacing() + 8);
    header->setMinimumSectionSize(24);
    const QFontMetrics metrics = DBViewProgress_->fontMetrics();
    const auto fit = [&](ProgressColumn column, const QString& widest) {
        // Each fixed column is its widest expected text plus 14 pixels of padding.
        DBViewProgress_->setColumnWidth(static_cast<int>(column), metrics.horizontalAdvance(widest) + 14);
    };
    fit(ProgressColumn::TableName, QStringLiteral("Customer Deposits"));
    fit(ProgressColumn::RecordsProcessed, QStringLiteral("Processed"));
    fit(ProgressColumn::ErrorCount, QStringLiteral("Count"));
    // Complete is sized to the same word as Records Processed.
    fit(ProgressColumn::Complete, QStringLiteral("Processed"));
    fit(ProgressColumn::BatchNo, QStringLiteral("Batch No"));
    // The hidden Progress column still gets the model's initial width, in case it is shown.
    DBViewProgress_->setColumnWidth(
        static_cast<int>(ProgressColumn::Progress),
        ProgressGridModel::InitialWidth(static_cast<int>(ProgressColumn::Progress)));
}

void ProcessPage::ShowLastRun(const QDateTime& lastRun) {
    // An invalid time falls back to the minimum, which displays blank.
    edtLastRun_->setDateTime(lastRun.isValid() ? lastRun : edtLastRun_->minimumDateTime());
}

void ProcessPage::SetPendingText(const QString& text) {
    lblCount_->setText(text);
}

void ProcessPage::SetProgressBar(int maximum, int position) {
    edtProgress_->setMaximum(maximum);
    edtProgress_->setValue(position);
    // repaint, not update, paints at once without waiting for the event loop.
    edtProgress_->repaint();
}

void ProcessPage::RepaintGrid() {
    DBViewProgress_->viewport()->repaint();
}

void ProcessPage::ShowRunOutcome(const RunRecord& record, const QString& sReportPath, bool earlierRun) {
    RunOutcomeText text = DescribeRunOutcome(record);
    // The prefix is added only for an earlier run with a summary and a valid end, giving "The last
    // run, ended <short date and time>: " followed by the summary.
    if (earlierRun && !text.summary.isEmpty() && record.ended.isValid())
        text.summary = QStringLiteral("The last run, ended %1: ")
                           .arg(QLocale().toString(record.ended, QLocale::ShortFormat)) +
                       text.summary;
    lblRunOutcome_->setText(text.summary);
    lblRunOutcome_->setStyleSheet(text.failed ? QStringLiteral("color: #b00020; font-weight: bold;")
                                              : QString());
    lblRunOutcome_->setVisible(!text.summary.isEmpty());
    // A report file that is no longer on disk leaves the button hidden.
    reportPath_ = QFile::exists(sReportPath) ? sReportPath : QString();
    btnRunReport_->setVisible(!reportPath_.isEmpty());
}

void ProcessPage::ShowCloseDeferred() {
    lblRunOutcome_->setText(QStringLiteral("The window will close when the run ends."));
    lblRunOutcome_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblRunOutcome_->show();
    // Painted at once, so the notice is seen while the run still holds the thread.
    lblRunOutcome_->repaint();
}

void ProcessPage::HideRunOutcome() {
    lblRunOutcome_->hide();
    btnRunReport_->hide();
    // Clearing the path keeps a hidden button from opening an old report.
    reportPath_.clear();
}

namespace {

// What the run noted to do about a rejected message of the module.
QString HintOf(const BatchOutcome* outcome, const QString& caption, const QString& message) {
    // A batch with no outcome gives no hints.
    if (!outcome) return {};
    for (const RejectedEntry& posting : outcome->rejectedPostings)
        if (posting.caption == caption && posting.message == message && posting.hint != message.trimmed())
            return posting.hint;
    return {};
}

}  // namespace

QString ProcessPage::ErrorListText(int row) const {
    // A module with a reason for being empty shows that reason instead of any list.
    const QString reason = progress_.EmptyModuleReason(row);
    if (!reason.isEmpty()) return reason;
    const QList<PostingNote> notes = progress_.Notes(row);
    // The pre-flight row lists its findings as they are.
    if (notes.isEmpty()) return progress_.Cell(row, ProgressColumn::ErrorList).toString().trimmed();
    // The outcome is looked up by the row's batch number and may be null, which HintOf handles.
    const BatchOutcome* outcome = progress_.Outcome(progress_.Cell(row, ProgressColumn::BatchNo).toString());
    const QString caption = progress_.Cell(row, ProgressColumn::TableName).toString();
    QStringList lines;
    for (const PostingNote& note : notes) {
        // Rejected notes get the run's hint; every other note gets the already-posted hint.
        const QString hint = note.rejected ? HintOf(outcome, caption, note.message) : AlreadyPostedHint();
        // Each entry is the message, with any hint on the next line indented by four spaces.
        lines.append(hint.isEmpty() ? note.message : note.message + QStringLiteral("\n    ") + hint);
    }
    return lines.join(QLatin1Char('\n'));
}

void ProcessPage::ShowErrorList(int row) {
    const QString text = ErrorListText(row);
    // An empty text opens no box.
    if (text.isEmpty()) return;
    const QString title = QStringLiteral("Error List - %1, Batch No %2")
                              .arg(progress_.Cell(row, ProgressColumn::TableName).toString(),
                                   progress_.Cell(row, ProgressColumn::BatchNo).toString());
    // The Warning icon shows when the row counts any rejected postings; otherwise the icon is
    // Information.
    QMessageBox box(progress_.RejectedCount(row) > 0 ? QMessageBox::Warning : QMessageBox::Information, title,
                    text, QMessageBox::Ok, this);
    // Messages come from the package and the batch files: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("ErrorListBox"));
    box.exec();
}

}  // namespace tarvolaqb

/*
 * Lets the user choose a remembered batch and preview what undoing it would do. The constructor
 * lists each RememberedBatch in the upper grid. Choosing a row, either by clicking it or through
 * ChooseBatch, reaches BatchChosen. BatchChosen clears the previous preview_ and chosenFile_, then
 * asks previewOf_ for the batch file's UndoRecord, except for batches posted before postings were
 * remembered. ShowPreview fills the lower grid and enables Undo only when UndoWouldChange says the
 * preview changes something. Undo asks confirm_, when one is set, and accepts on a yes; the caller
 * then reads ChosenFile() and ChosenPreview().
 */
#include "app/TfrmUndoBatch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/UndoReconcileText.h"

namespace tarvolaqb {
namespace {

// Builds a read-only grid that starts with no rows. It selects whole rows, one at a time, and its
// last column stretches.
QTableWidget* Grid(const char* name, const QStringList& captions, QWidget* parent) {
    auto* grid = new QTableWidget(0, static_cast<int>(captions.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Puts one cell per text in the given row, each with a tooltip holding its full text. The columns
// listed in amountColumns are right-aligned so their figures line up.
void SetRow(QTableWidget* grid, int row, const QStringList& texts, const QList<int>& amountColumns) {
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setToolTip(texts[column]);
        if (amountColumns.contains(column)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
}

// Formats a number with two decimals in the user's locale. For example, 1234.5 becomes "1,234.50"
// with an English locale.
QString Amount(double value) {
    return QLocale().toString(value, 'f', 2);
}

}  // namespace

TfrmUndoBatch::TfrmUndoBatch(const QList<RememberedBatch>& batches, Preview preview, Confirm confirm,
                             QWidget* parent)
    : QDialog(parent),
      batches_(batches),
      previewOf_(std::move(preview)),
      confirm_(std::move(confirm)),
      grdBatches_(Grid(
          "grdBatches",
          {QStringLiteral("Batch No"), QStringLiteral("File"), QStringLiteral("Posted"),
           QStringLiteral("Postings"), QStringLiteral("Purchase Invoices"),
           QStringLiteral("Supplier Credits"), QStringLiteral("General Journal"), QStringLiteral("Undo")},
          this)),
      lblPreview_(new QLabel(this)),
      grdPreview_(Grid(
          "grdPreview",
          {QStringLiteral("Module"), QStringLiteral("Key"), QStringLiteral("Transaction"),
           QStringLiteral("Date"), QStringLiteral("Amount in Reckon"), QStringLiteral("What the undo does")},
          this)),
      btnUndo_(new QPushButton(QStringLiteral("Undo batch\u2026"), this)) {
    setObjectName(QStringLiteral("frmUndoBatch"));
    setWindowTitle(QStringLiteral("Undo a batch"));
    resize(720, 480);

    auto* intro = new QLabel(
        QStringLiteral("The batches the link posted, newest first. Choose one to see what an undo would "
                       "take back out of the company file; nothing is changed until you confirm."),
        this);
    intro->setWordWrap(true);

    // One row per batch, in the order of the list passed in.
    grdBatches_->setRowCount(static_cast<int>(batches_.size()));
    for (int row = 0; row < batches_.size(); ++row) {
        const RememberedBatch& batch = batches_[row];
        // A batch posted before postings were remembered shows blank counts rather than zeros.
        const bool known = !batch.beforeMemory;
        SetRow(grdBatches_, row,
               {batch.batchNumber, batch.batchFile, QLocale().toString(batch.posted, QLocale::ShortFormat),
                known ? QString::number(batch.postings) : QString(),
                known ? QString::number(batch.bills) : QString(),
                known ? QString::number(batch.vendorCredits) : QString(),
                known ? QString::number(batch.journals) : QString(), BatchUndoStatus(batch)},
               {3, 4, 5, 6});
        // The row is greyed with the palette's disabled text colour. Every one of its eight
        // columns has an item, because SetRow was given eight texts.
        if (!known)
            for (int column = 0; column < grdBatches_->columnCount(); ++column)
                grdBatches_->item(row, column)
                    ->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    grdBatches_->resizeColumnsToContents();
    // currentCellChanged passes the new current row first; a row of -1, meaning none, is handled
    // in BatchChosen.
    connect(grdBatches_, &QTableWidget::currentCellChanged, this, [this](int row) { BatchChosen(row); });

    lblPreview_->setObjectName(QStringLiteral("lblPreview"));
    lblPreview_->setWordWrap(true);
    // Batch numbers and the package's messages: never read as markup.
    lblPreview_->setTextFormat(Qt::PlainText);
    // With no batches the label says so; otherwise it asks the user to choose a batch.
    lblPreview_->setText(batches_.isEmpty() ? QStringLiteral("The link has posted no batch yet.")
                                            : QStringLiteral("Choose a batch to see what an undo would do."));

    btnUndo_->setObjectName(QStringLiteral("btnUndo"));
    // Undo stays disabled until ShowPreview finds a preview that would change something.
    btnUndo_->setEnabled(false);
    connect(btnUndo_, &QPushButton::clicked, this, [this] {
        // With no confirm function, Undo accepts at once. When confirm_ returns false, the dialog
        // stays open with the same batch chosen.
        if (!confirm_ || confirm_(preview_)) accept();
    });
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("btnCloseUndo"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnUndo_);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(grdBatches_, 2);
    layout->addWidget(lblPreview_);
    layout->addWidget(grdPreview_, 3);
    layout->addLayout(buttons);
}

// The file name is compared without regard to case, the batch number exactly. The first matching
// row wins. Making it current raises currentCellChanged, which runs BatchChosen as a click would.
bool TfrmUndoBatch::ChooseBatch(const QString& batch) {
    for (int row = 0; row < batches_.size(); ++row)
        if (batches_[row].batchFile.compare(batch, Qt::CaseInsensitive) == 0 ||
            batches_[row].batchNumber == batch) {
            grdBatches_->setCurrentCell(row, 0);
            return true;
        }
    return false;
}

void TfrmUndoBatch::BatchChosen(int row) {
    // Clearing the previous preview first means that every early return below leaves nothing from
    // the row chosen before.
    preview_ = UndoRecord();
    chosenFile_.clear();
    grdPreview_->setRowCount(0);
    btnUndo_->setEnabled(false);
    // A row of -1, or one outside the list, leaves nothing chosen and Undo disabled.
    if (row < 0 || row >= batches_.size()) return;
    const RememberedBatch& batch = batches_[row];
    chosenFile_ = batch.batchFile;
    // The label explains why this batch is not offered; no preview is requested and Undo stays
    // disabled.
    if (batch.beforeMemory) {
        lblPreview_->setText(
            QStringLiteral("Batch No %1 was posted before this version of the link remembered "
                           "its postings: it is not offered for undo.")
                .arg(batch.batchNumber));
        return;
    }
    // Without a preview function, preview_ stays an empty UndoRecord, and ShowPreview shows that
    // empty record's summary.
    if (previewOf_) preview_ = previewOf_(batch.batchFile);
    ShowPreview();
}

void TfrmUndoBatch::ShowPreview() {
    lblPreview_->setText(preview_.Summary());
    grdPreview_->setRowCount(static_cast<int>(preview_.entries.size()));
    for (int row = 0; row < preview_.entries.size(); ++row) {
        const UndoEntry& entry = preview_.entries[row];
        // The outcome text, followed by ": " and the entry's message when there is one.
        const QString outcome = entry.message.isEmpty()
                                    ? entry.OutcomeText()
                                    : entry.OutcomeText() + QStringLiteral(": ") + entry.message;
        SetRow(grdPreview_, row,
               {entry.caption, entry.key, KindWords(entry.txnKind), entry.txnDate,
                entry.amountFromReckon ? Amount(entry.amount)
                                       : Amount(entry.amount) + QStringLiteral(" (as posted)"),
                outcome},
               {4});
    }
    grdPreview_->resizeColumnsToContents();
    // Undo is enabled only when UndoWouldChange reports that the preview would change something.
    btnUndo_->setEnabled(UndoWouldChange(preview_));
}

}  // namespace tarvolaqb

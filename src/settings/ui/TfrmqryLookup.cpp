/*
 * Runs a read-only pick-list dialog. SetData must come first: it builds the LookupModel once,
 * hides the columns marked not visible, sizes the rest, writes the row count and makes row 0
 * current in the first visible column. SelectValue then moves to the matching row, or clears the
 * current row when there is no match. It records in hasCurrent_ whether OK is the default button,
 * and showEvent applies that again. ShowLookupChoice runs this sequence, executes the dialog and
 * reads the chosen row's result field.
 */
#include "settings/ui/TfrmqryLookup.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "core/LinkError.h"
#include "settings/ui/LookupModel.h"

namespace tarvolaqb {
namespace {

// Each visible column is at least 200 px wide, and the dialog is kept between 440 and 600 px wide.
constexpr int kMinColumnWidth = 200;
constexpr int kMinDialogWidth = 440;
constexpr int kMaxDialogWidth = 600;

}  // namespace

TfrmqryLookup::TfrmqryLookup(QWidget* parent)
    : QDialog(parent),
      grid_(new QTableView(this)),
      footer_(new QLabel(this)),
      btnOK_(new QPushButton(QStringLiteral("&OK"), this)),
      btnCancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setObjectName(QStringLiteral("TfrmqryLookup"));
    grid_->setObjectName(QStringLiteral("grdLookup"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    footer_->setObjectName(QStringLiteral("lblFooter"));

    // Whole rows are selected one at a time, and cells never open an editor.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSortingEnabled(false);
    grid_->setAlternatingRowColors(true);
    // Rows are the font height plus 6 px tall.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->setFixedWidth(14);  // the row indicator
    // Pressing a row makes it current before the double click accepts, so CurrentRow reads the
    // clicked row.
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);

    btnOK_->setDefault(true);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOK_, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel_, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(footer_);
    layout->addWidget(buttons);

    setMinimumSize(kMinDialogWidth, 240);
    setMaximumWidth(kMaxDialogWidth);
    resize(481, 313);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmqryLookup::~TfrmqryLookup() = default;

void TfrmqryLookup::SetData(const LookupData& data, const QString& sVisibility, const QString& sCaptions) {
    // A second call is ignored, even with different data.
    if (model_) return;  // the columns are built once
    model_ = std::make_unique<LookupModel>(data, BuildLookupColumns(data.fields, sVisibility, sCaptions));
    grid_->setModel(model_.get());
    for (int i = 0; i < model_->Columns().size(); ++i)
        grid_->setColumnHidden(i, !model_->Columns().at(i).visible);
    FitColumns();
    // For example, 0 rows show "0 rows" and 1 shows "1 row".
    footer_->setText(data.rows.size() == 1 ? QStringLiteral("1 row")
                                           : QStringLiteral("%1 rows").arg(data.rows.size()));
    if (!data.rows.isEmpty()) {
        // The first visible column; column 0 when every column is hidden.
        const int first = [this] {
            for (int i = 0; i < model_->columnCount(); ++i)
                if (!grid_->isColumnHidden(i)) return i;
            return 0;
        }();
        grid_->setCurrentIndex(model_->index(0, first));
    }
    grid_->setFocus();
}

void TfrmqryLookup::FitColumns() {
    int total = 0;
    // For example, two visible columns whose content needs 120 and 300 px become 200 and 300, a
    // total of 500.
    for (int i = 0; i < model_->columnCount(); ++i) {
        if (grid_->isColumnHidden(i)) continue;
        grid_->resizeColumnToContents(i);
        grid_->setColumnWidth(i, std::max(kMinColumnWidth, grid_->columnWidth(i)));
        total += grid_->columnWidth(i);
    }
    // A grid wider than its room widens the dialog, within its limits.
    if (total + 20 > grid_->width())
        resize(std::clamp(total + 150, kMinDialogWidth, kMaxDialogWidth), height());
}

void TfrmqryLookup::SelectValue(const QString& sField, const QString& value) {
    if (!model_) return;
    const LookupData& data = model_->Data();
    const int field = data.FieldIndex(sField);
    int found = -1;
    // No row is searched when the field is unknown or the value is blank after trimming, so found
    // stays -1. Only the value is trimmed, not the cell text.
    for (int row = 0; field >= 0 && !value.trimmed().isEmpty() && row < data.rows.size(); ++row)
        if (data.Text(row, sField).compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
            found = row;
            break;
        }
    hasCurrent_ = found >= 0;
    // Cancel is never auto-default either, so with no match Enter has no default button to press.
    btnOK_->setDefault(hasCurrent_);
    btnOK_->setAutoDefault(hasCurrent_);
    btnCancel_->setAutoDefault(false);
    if (found < 0) {
        // With no current index, CurrentRow answers -1, and accepting picks nothing.
        grid_->selectionModel()->clear();
        grid_->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex column = grid_->currentIndex();
    // Keeps the column made current by SetData, or column 0 when none is current.
    grid_->setCurrentIndex(model_->index(found, column.isValid() ? column.column() : 0));
    grid_->scrollTo(grid_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

// The button box makes OK the default when it shows; without a current row
// it must not be.
void TfrmqryLookup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    btnOK_->setDefault(hasCurrent_);
}

int TfrmqryLookup::CurrentRow() const {
    return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

LookupChoice ShowLookupChoice(QWidget* parent, const QString& sCaption, const LookupData& data,
                              const QString& sVisibility, const QString& sCaptions,
                              const QString& /*sKeyFields*/, const QString& sResultField,
                              const QString& current) {
    TfrmqryLookup dialog(parent);
    dialog.setWindowTitle(sCaption);
    dialog.SetData(data, sVisibility, sCaptions);
    dialog.SelectValue(sResultField, current);
    dialog.Grid()->setFocus();
    LookupChoice choice;
    // An empty choice with row -1 results from cancelling, an empty list or no current row.
    if (dialog.exec() != QDialog::Accepted || data.rows.isEmpty() || dialog.CurrentRow() < 0) return choice;
    // An unknown result field is raised only when a row was actually picked.
    if (data.FieldIndex(sResultField) < 0)
        throw LinkError(QStringLiteral("Field '%1' not found").arg(sResultField));
    choice.row = dialog.CurrentRow();
    choice.value = data.Text(choice.row, sResultField);
    return choice;
}

QString ShowLookup(QWidget* parent, const QString& sCaption, const LookupData& data,
                   const QString& sVisibility, const QString& sCaptions, const QString& sKeyFields,
                   const QString& sResultField, const QString& current) {
    // Keeps only the text; the row is dropped.
    return ShowLookupChoice(parent, sCaption, data, sVisibility, sCaptions, sKeyFields, sResultField, current)
        .value;
}

}  // namespace tarvolaqb

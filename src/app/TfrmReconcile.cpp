/*
 * Lets the user pick the transaction date range for a reconcile. Two calendar date edits show the
 * locale's short date format, with the year widened to four digits. RangeChanged keeps the
 * Reconcile button enabled, and the red warning hidden, only while From is on or before To.
 * Reconcile accepts and Cancel rejects; the caller reads Range() afterwards. SetRange loads the
 * range it is given and checks it at once.
 */
#include "app/TfrmReconcile.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvolaqb {
namespace {

// Builds one date edit with a calendar pop-up and the user's short date format.
QDateEdit* DateEdit(const char* name, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    // The user's short date, with the century shown.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // For example, "M/d/yy" becomes "M/d/yyyy" and "dd/MM/yy" becomes "dd/MM/yyyy". A format that
    // already has "yyyy" is left alone, so it does not turn into "yyyyyyyy".
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    edit->setDisplayFormat(format);
    return edit;
}

}  // namespace

// The members are initialised in the order the header declares them, so both date edits exist
// before anything reads their dates.
TfrmReconcile::TfrmReconcile(const ReconcileRange& initial, QWidget* parent)
    : QDialog(parent),
      edtFrom_(DateEdit("edtFrom", this)),
      edtTo_(DateEdit("edtTo", this)),
      lblRangeProblem_(new QLabel(QStringLiteral("The range starts after it ends."), this)),
      btnStart_(new QPushButton(QStringLiteral("Reconcile"), this)) {
    setObjectName(QStringLiteral("frmReconcile"));
    setWindowTitle(QStringLiteral("Reconcile with Reckon"));

    auto* intro = new QLabel(
        QStringLiteral("Reads back from the company file every bill, supplier credit and journal the link "
                       "posted with a transaction date in this range, and compares it with what was "
                       "posted. Nothing is changed; the report is written beside the logs."),
        this);
    intro->setWordWrap(true);
    lblRangeProblem_->setObjectName(QStringLiteral("lblRangeProblem"));
    lblRangeProblem_->setStyleSheet(QStringLiteral("color: #b00020;"));
    // The warning stays hidden until RangeChanged finds a From date later than the To date.
    lblRangeProblem_->hide();

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From"), edtFrom_);
    dates->addRow(QStringLiteral("To"), edtTo_);

    btnStart_->setObjectName(QStringLiteral("btnStart"));
    // Enter starts the reconcile. The dialog only accepts here; the caller reads the dates
    // afterwards through Range().
    btnStart_->setDefault(true);
    connect(btnStart_, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnStart_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(dates);
    layout->addWidget(lblRangeProblem_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // SetRange calls RangeChanged itself, so the button and the warning match the initial range
    // before any edit. The connections made after it re-check the range on each later date change.
    SetRange(initial);
    connect(edtFrom_, &QDateEdit::dateChanged, this, &TfrmReconcile::RangeChanged);
    connect(edtTo_, &QDateEdit::dateChanged, this, &TfrmReconcile::RangeChanged);
}

ReconcileRange TfrmReconcile::Range() const {
    return {edtFrom_->date(), edtTo_->date()};
}

void TfrmReconcile::SetRange(const ReconcileRange& range) {
    // Once the connections exist, each setDate emits dateChanged, so a pair that is valid only
    // halfway (new From, old To) may be checked for a moment. The explicit RangeChanged below then
    // settles on the final pair.
    edtFrom_->setDate(range.from);
    edtTo_->setDate(range.to);
    RangeChanged();
}

void TfrmReconcile::RangeChanged() {
    // Equal dates are valid and make a one-day range. For example, From 1 March and To 28 February
    // gives false: the warning shows and Reconcile is disabled.
    const bool valid = edtFrom_->date() <= edtTo_->date();
    lblRangeProblem_->setVisible(!valid);
    btnStart_->setEnabled(valid);
}

}  // namespace tarvolaqb

#include "app/ProcessPage.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ProgressGridModel.h"
#include "settings/PendingFiles.h"

namespace tarvolaqb {

ProcessPage::ProcessPage(ProgressGridModel& progress, QWidget* parent)
    : QWidget(parent),
      edtLastRun_(new QDateTimeEdit(this)),
      lblCount_(new QLabel(PendingCountTextBeforeFirstCount(), this)),
      edtProgress_(new QProgressBar(this)),
      DBViewProgress_(new QTableView(this)) {
    setObjectName(QStringLiteral("tsProcess"));
    edtLastRun_->setObjectName(QStringLiteral("edtLastRun"));
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    edtProgress_->setObjectName(QStringLiteral("edtProgress"));
    DBViewProgress_->setObjectName(QStringLiteral("DBViewProgress"));

    // Bound to the settings' LastRun and never edited here.
    edtLastRun_->setEnabled(false);
    edtLastRun_->setReadOnly(true);
    edtLastRun_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edtLastRun_->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
    edtLastRun_->setSpecialValueText(QStringLiteral(" "));
    edtLastRun_->setDateTime(edtLastRun_->minimumDateTime());
    edtLastRun_->setMinimumWidth(130);
    edtProgress_->setMinimumWidth(80);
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

    DBViewProgress_->setModel(&progress);
    DBViewProgress_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBViewProgress_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBViewProgress_->setSortingEnabled(false);
    DBViewProgress_->setAlternatingRowColors(true);
    DBViewProgress_->setWordWrap(false);
    DBViewProgress_->verticalHeader()->hide();
    DBViewProgress_->horizontalHeader()->setStretchLastSection(true);
    // The initial widths, widened where this platform's font needs more room for the caption.
    for (int column = 0; column < kProgressColumnCount; ++column)
        DBViewProgress_->setColumnWidth(column, std::max(ProgressGridModel::InitialWidth(column),
                                                         DBViewProgress_->horizontalHeader()->sectionSizeHint(column)));
    // Kept as columns so the run can still write them.
    DBViewProgress_->setColumnHidden(static_cast<int>(ProgressColumn::Progress), true);
    DBViewProgress_->setColumnHidden(static_cast<int>(ProgressColumn::LastError), true);

    // The Error List cell opens the module's whole list.
    connect(DBViewProgress_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString errors = index.siblingAtColumn(static_cast<int>(ProgressColumn::ErrorList))
                                   .data(Qt::ToolTipRole)
                                   .toString();
        if (index.column() == static_cast<int>(ProgressColumn::ErrorList) && !errors.isEmpty())
            QMessageBox::information(this, QStringLiteral("Error List"), errors);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addWidget(DBViewProgress_, 1);
}

void ProcessPage::ShowLastRun(const QDateTime& lastRun) {
    edtLastRun_->setDateTime(lastRun.isValid() ? lastRun : edtLastRun_->minimumDateTime());
}

void ProcessPage::SetPendingText(const QString& text) { lblCount_->setText(text); }

void ProcessPage::SetProgressBar(int maximum, int position) {
    edtProgress_->setMaximum(maximum);
    edtProgress_->setValue(position);
    edtProgress_->repaint();
}

void ProcessPage::RepaintGrid() { DBViewProgress_->viewport()->repaint(); }

}  // namespace tarvolaqb

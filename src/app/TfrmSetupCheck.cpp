/*
 * Shows a set-up check record in a dialog: its summary in bold, then a read-only grid with one row
 * per check. Each row gives the check, its outcome (an icon from the current style plus text),
 * what was found and what to do. The Close button rejects the dialog. "Open report" passes
 * reportPath to the openFile function the caller supplies, and it is disabled when the path is
 * empty.
 */
#include "app/TfrmSetupCheck.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvolaqb {

namespace {

// Maps each of the four outcomes to one of the current style's standard icons.
QIcon OutcomeIcon(SetupOutcome outcome) {
    QStyle* style = QApplication::style();
    switch (outcome) {
        case SetupOutcome::Passed:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case SetupOutcome::Warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case SetupOutcome::Failed:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case SetupOutcome::NotApplicable:
            return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    // This is reached only for a value outside the four listed cases; it gives an empty icon.
    return {};
}

}  // namespace

TfrmSetupCheck::TfrmSetupCheck(const SetupCheckRecord& record, QString reportPath,
                               std::function<void(const QString&)> openFile, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmSetupCheck"));
    setWindowTitle(QStringLiteral("Check set-up"));
    lblSummary_ = new QLabel(record.Summary(), this);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    lblSummary_->setWordWrap(true);
    QFont bold = lblSummary_->font();
    bold.setBold(true);
    lblSummary_->setFont(bold);

    // Four columns, with one row for each row of the record.
    grdSetupCheck_ = new QTableWidget(static_cast<int>(record.rows.size()), 4, this);
    grdSetupCheck_->setObjectName(QStringLiteral("grdSetupCheck"));
    grdSetupCheck_->setHorizontalHeaderLabels({QStringLiteral("Check"), QStringLiteral("Outcome"),
                                               QStringLiteral("Found"), QStringLiteral("What to do")});
    grdSetupCheck_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSetupCheck_->setWordWrap(true);
    // The row numbers are hidden.
    grdSetupCheck_->verticalHeader()->hide();
    for (int row = 0; row < record.rows.size(); ++row) {
        const SetupCheckRow& check = record.rows.at(row);
        grdSetupCheck_->setItem(row, 0, new QTableWidgetItem(check.check));
        grdSetupCheck_->setItem(
            row, 1, new QTableWidgetItem(OutcomeIcon(check.outcome), SetupOutcomeText(check.outcome)));
        grdSetupCheck_->setItem(row, 2, new QTableWidgetItem(check.found));
        grdSetupCheck_->setItem(row, 3, new QTableWidgetItem(check.whatToDo));
        // Only columns 2 and 3, "Found" and "What to do", get tooltips repeating their text in
        // full.
        for (int column = 2; column < 4; ++column)
            grdSetupCheck_->item(row, column)->setToolTip(grdSetupCheck_->item(row, column)->text());
    }
    // Fixed widths for the first three columns; the stretched last column takes whatever width
    // remains.
    grdSetupCheck_->setColumnWidth(0, 190);
    grdSetupCheck_->setColumnWidth(1, 150);
    grdSetupCheck_->setColumnWidth(2, 330);
    grdSetupCheck_->horizontalHeader()->setStretchLastSection(true);
    // Row heights are computed after the column widths are set, because wrapped text needs more
    // height in a narrower column.
    grdSetupCheck_->resizeRowsToContents();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    btnOpenReport_ = buttons->addButton(QStringLiteral("Open report"), QDialogButtonBox::ActionRole);
    btnOpenReport_->setObjectName(QStringLiteral("btnOpenReport"));
    // An empty reportPath means there is no report to open, so the button stays disabled.
    btnOpenReport_->setEnabled(!reportPath.isEmpty());
    connect(btnOpenReport_, &QPushButton::clicked, this,
            [openFile = std::move(openFile), reportPath] { openFile(reportPath); });
    // The standard Close button has the reject role, so clicking it emits rejected and the dialog
    // closes through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary_);
    layout->addWidget(grdSetupCheck_, 1);
    layout->addWidget(buttons);
    resize(1000, 560);
}

}  // namespace tarvolaqb

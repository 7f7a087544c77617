#include "app/TfrmPreflight.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "preflight/FindingText.h"

namespace tarvolaqb {

TfrmPreflight::TfrmPreflight(const QString& batchNo, const QList<PreflightFinding>& findings, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmPreflight"));
    setWindowTitle(QStringLiteral("Pre-flight check"));
    auto* caption = new QLabel(
        QStringLiteral("Batch No: %1 would have these problems in Reckon. Nothing of it has been posted yet.")
            .arg(batchNo),
        this);
    caption->setObjectName(QStringLiteral("lblPreflight"));
    caption->setWordWrap(true);

    grid_ = new QTableWidget(static_cast<int>(findings.size()), 3, this);
    grid_->setObjectName(QStringLiteral("gridFindings"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Problem"), QStringLiteral("Used in"), QStringLiteral("What to do")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(true);
    grid_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < findings.size(); ++row) {
        const PreflightFinding& finding = findings[row];
        grid_->setItem(row, 0, new QTableWidgetItem(finding.what));
        grid_->setItem(row, 1, new QTableWidgetItem(PreflightWhere(finding.uses)));
        grid_->setItem(row, 2, new QTableWidgetItem(finding.action));
    }
    grid_->resizeColumnsToContents();
    grid_->resizeRowsToContents();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (auto [name, text, answer] :
         {std::tuple{"btnPostAnyway", "Post anyway", PreflightAnswer::PostAnyway},
          std::tuple{"btnSkipBatch", "Skip this batch", PreflightAnswer::SkipBatch},
          std::tuple{"btnOpenMapping", "Open Mapping", PreflightAnswer::OpenMapping}}) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, answer] { Choose(answer); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(900, 360);
}

void TfrmPreflight::Choose(PreflightAnswer answer) {
    answer_ = answer;
    accept();
}

}  // namespace tarvolaqb

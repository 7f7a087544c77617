/*
 * Shows a batch's pre-flight findings and records how the user wants to go on. The constructor
 * fills a read-only grid with one row per finding: its problem, where it is used (via
 * PreflightWhere) and what to do. A label below the grid repeats the current row's advice in full,
 * and another label explains each of the three answer buttons. Each button passes its
 * PreflightAnswer to Choose, which stores it in answer_ and accepts the dialog. Because answer_
 * starts as SkipBatch, a caller reading Answer() after the dialog is closed any other way gets
 * SkipBatch.
 */
#include "app/TfrmPreflight.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "preflight/FindingText.h"

namespace tarvolaqb {

// The grid gets one row per finding up front, so the loop below can fill rows 0 to
// findings.size()-1 with setItem.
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
    // Plain text, so a batch number or other text containing angle brackets is shown as written
    // and never read as rich text.
    caption->setTextFormat(Qt::PlainText);

    // The three columns are, in order, what is wrong, where it is used and what to do; column 2 is
    // the one the "What to do" label reads.
    grid_ = new QTableWidget(static_cast<int>(findings.size()), 3, this);
    grid_->setObjectName(QStringLiteral("gridFindings"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Problem"), QStringLiteral("Used in"), QStringLiteral("What to do")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setWordWrap(true);
    // No eliding: long text wraps in its cell instead of being cut off with an ellipsis.
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < findings.size(); ++row) {
        const PreflightFinding& finding = findings[row];
        const QStringList texts{finding.what, PreflightWhere(finding.uses), finding.action};
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // The tooltip shows the whole text even while the cell is too narrow for it.
            item->setToolTip(texts[column]);
            grid_->setItem(row, column, item);
        }
    }
    // Problem and place keep a readable width; "What to do" takes the rest
    // and wraps, its rows as high as their text.
    grid_->resizeColumnsToContents();
    // Caps the first two columns at 300 pixels. For example, a Problem column sized to 520 becomes
    // 300, while one sized to 180 keeps 180; the stretched last column takes whatever width is
    // left.
    for (int column : {0, 1}) grid_->setColumnWidth(column, std::min(grid_->columnWidth(column), 300));
    // A wrapped row's height depends on its column widths, so each time the user resizes a column
    // the row heights are computed again.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, grid_,
            [this] { grid_->resizeRowsToContents(); });
    grid_->resizeRowsToContents();

    // The chosen finding's "What to do" in full, however narrow the column.
    auto* whatToDo = new QLabel(this);
    whatToDo->setObjectName(QStringLiteral("lblWhatToDo"));
    whatToDo->setWordWrap(true);
    whatToDo->setTextFormat(Qt::PlainText);
    whatToDo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The lambda uses only the first argument, the new current row. When no row is current the row
    // is -1, item() returns null and the label is emptied.
    connect(grid_, &QTableWidget::currentCellChanged, whatToDo, [this, whatToDo](int row) {
        const QTableWidgetItem* action = grid_->item(row, 2);
        whatToDo->setText(action ? QStringLiteral("What to do: ") + action->text() : QString());
    });
    // Choosing the first row fills the "What to do" label as soon as the dialog opens. With no
    // findings, no row is chosen and the label stays empty.
    if (!findings.isEmpty()) grid_->setCurrentCell(0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QStringList choices;
    // Each tuple holds, in order, the object name, the caption, the explanation and the answer the
    // button gives.
    for (auto [name, text, does, answer] :
         {std::tuple{"btnPostAnyway", "Post anyway",
                     "post the batch now; the postings with these problems will be rejected",
                     PreflightAnswer::PostAnyway},
          std::tuple{"btnSkipBatch", "Skip this batch",
                     "leave it in Pending, untouched, and go on with the next batch",
                     PreflightAnswer::SkipBatch},
          std::tuple{"btnOpenMapping", "Open Mapping",
                     "leave it in Pending, take no further batch, and open the Mapping page",
                     PreflightAnswer::OpenMapping}}) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        // For example: "Skip this batch: leave it in Pending, untouched, and go on with the next
        // batch." This text serves as the tooltip and as one line of the explanation label.
        const QString says =
            QString::fromLatin1(text) + QStringLiteral(": ") + QString::fromLatin1(does) + QLatin1Char('.');
        button->setToolTip(says);
        choices.append(says);
        // No button becomes the default when it takes focus, so pressing Enter does not pick an
        // answer, "Post anyway" included.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, answer] { Choose(answer); });
        buttons->addWidget(button);
    }
    auto* explained = new QLabel(choices.join(QLatin1Char('\n')), this);
    explained->setObjectName(QStringLiteral("lblChoices"));
    explained->setTextFormat(Qt::PlainText);
    explained->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    // Stretch factor 1 gives the grid all the extra height when the dialog grows.
    layout->addWidget(grid_, 1);
    layout->addWidget(whatToDo);
    layout->addWidget(explained);
    layout->addLayout(buttons);
    resize(900, 360);
}

// The answer has to be stored before accept() so that it is set by the time the caller reads
// Answer().
void TfrmPreflight::Choose(PreflightAnswer answer) {
    answer_ = answer;
    accept();
}

}  // namespace tarvolaqb

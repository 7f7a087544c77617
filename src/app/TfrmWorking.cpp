/*
 * Shows a small, non-modal "Please Wait..." window during long steps. A stacked layout holds two
 * pages: page 0 is a progress bar, page 1 is the wait label above the label naming the step.
 * ShowStep resets the bar and switches to page 1. It sets both the window title and the step
 * label, shows the window, then repaints and processes events so the window appears before the
 * caller goes on.
 */
#include "app/TfrmWorking.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tarvolaqb {

TfrmWorking::TfrmWorking(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      pb_(new QProgressBar(this)),
      lblWait_(new QLabel(QStringLiteral("Please Wait..."), this)),
      lblStep_(new QLabel(this)) {
    setObjectName(QStringLiteral("TfrmWorking"));
    pb_->setObjectName(QStringLiteral("pb"));
    lblWait_->setObjectName(QStringLiteral("lblWait"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    lblWait_->setFont(font);
    lblWait_->setAlignment(Qt::AlignCenter);
    // The step is said in the body too: a title is cut off at the dialog's width.
    lblStep_->setObjectName(QStringLiteral("lblStep"));
    lblStep_->setAlignment(Qt::AlignCenter);
    lblStep_->setWordWrap(true);
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->addWidget(lblWait_);
    bodyLayout->addWidget(lblStep_);
    auto* layout = new QStackedLayout(this);
    layout->addWidget(pb_);
    layout->addWidget(body);
    // The fixed size of 360 by 96 is why the step is also shown, word-wrapped, in the body.
    setFixedSize(360, 96);
    setModal(false);
}

void TfrmWorking::ShowStep(const QString& title) {
    setWindowTitle(title);
    lblStep_->setText(title);
    pb_->setRange(0, 100);
    pb_->setValue(0);
    pb_->setTextVisible(false);
    pb_->hide();
    lblWait_->show();
    // Index 1 is the body page that holds the wait and step labels.
    static_cast<QStackedLayout*>(layout())->setCurrentIndex(1);
    show();
    // Paints at once and lets pending events run, so the window shows its new step even if the
    // caller then blocks the event loop.
    repaint();
    QApplication::processEvents();
}

}  // namespace tarvolaqb

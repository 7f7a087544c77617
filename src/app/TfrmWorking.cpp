#include "app/TfrmWorking.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>

namespace tarvolaqb {

TfrmWorking::TfrmWorking(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      pb_(new QProgressBar(this)),
      lblWait_(new QLabel(QStringLiteral("Please Wait..."), this)) {
    setObjectName(QStringLiteral("TfrmWorking"));
    pb_->setObjectName(QStringLiteral("pb"));
    lblWait_->setObjectName(QStringLiteral("lblWait"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    lblWait_->setFont(font);
    lblWait_->setAlignment(Qt::AlignCenter);
    auto* layout = new QStackedLayout(this);
    layout->addWidget(pb_);
    layout->addWidget(lblWait_);
    setFixedSize(294, 63);
    setModal(false);
}

void TfrmWorking::ShowStep(const QString& title) {
    setWindowTitle(title);
    pb_->setRange(0, 100);
    pb_->setValue(0);
    pb_->setTextVisible(false);
    pb_->hide();
    lblWait_->show();
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(lblWait_);
    show();
    repaint();
    QApplication::processEvents();
}

}  // namespace tarvolaqb

/*
 * Shows a two-button modal dialog. Each button stores its fixed answer text and accepts.
 * AskTermsType reports answered only when the dialog was accepted with a non-empty answer, so
 * closing it or pressing Esc leaves the answer unset.
 */
#include "settings/ui/TfrmTermsType.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace tarvolaqb {

TfrmTermsType::TfrmTermsType(QWidget* parent)
    : QDialog(parent),
      btnStandard_(new QPushButton(QStringLiteral("Standard Terms"), this)),
      btnDateDriven_(new QPushButton(QStringLiteral("Date Driven Terms"), this)) {
    setObjectName(QStringLiteral("TfrmTermsType"));
    setWindowTitle(QStringLiteral("Type of Terms"));
    btnStandard_->setObjectName(QStringLiteral("btnStandard"));
    btnDateDriven_->setObjectName(QStringLiteral("btnDateDriven"));
    // Enter picks Standard Terms.
    btnStandard_->setDefault(true);
    connect(btnStandard_, &QPushButton::clicked, this, [this] {
        answer_ = QStringLiteral("StandardTerms");
        accept();
    });
    connect(btnDateDriven_, &QPushButton::clicked, this, [this] {
        answer_ = QStringLiteral("DateDrivenTerms");
        accept();
    });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(btnStandard_);
    layout->addWidget(btnDateDriven_);
    setFixedSize(323, 56);
    // Centred on the primary screen's free area; left where Qt puts it when there is no screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TermsTypeAnswer AskTermsType(QWidget* parent) {
    TfrmTermsType dialog(parent);
    TermsTypeAnswer answer;
    answer.answered = dialog.exec() == QDialog::Accepted && !dialog.Answer().isEmpty();
    // The type is copied even when not answered; it is then empty, because only the buttons set
    // it.
    answer.type = dialog.Answer();
    return answer;
}

}  // namespace tarvolaqb

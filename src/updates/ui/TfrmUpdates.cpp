/*
 * Builds and runs the "Update Available" dialog. The spin box is loaded from the schedule. The OK
 * button launches the download address through the shell and closes the dialog. Every close passes
 * through done, which stores the chosen days and reschedules the next check from them.
 */
#include "updates/ui/TfrmUpdates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "updates/Launcher.h"
#include "updates/UpdateSchedule.h"

namespace tarvolaqb {

TfrmUpdates::TfrmUpdates(UpdateSchedule& schedule, ShellLauncher& shell, UserInterface& ui,
                         QString downloadAddress, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      schedule_(schedule),
      shell_(shell),
      ui_(ui),
      downloadAddress_(std::move(downloadAddress)) {
    setObjectName(QStringLiteral("TfrmUpdates"));
    setWindowTitle(QStringLiteral("Update Available"));

    sedtDays_ = new QSpinBox(this);
    sedtDays_->setObjectName(QStringLiteral("sedtDays"));
    // Negative values are allowed in, then turned to 0 like a typed one.
    sedtDays_->setRange(-36500, 36500);
    btnOK_ = new QPushButton(QStringLiteral("Get update from website"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Close"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));

    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel(QStringLiteral("Automatically check again in"), this));
    days->addWidget(sedtDays_);
    days->addWidget(new QLabel(QStringLiteral("days"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(days);
    layout->addLayout(buttons);

    // FormCreate runs after this connection, so a negative stored value is clamped to 0 as soon as
    // it is loaded.
    connect(sedtDays_, &QSpinBox::valueChanged, this, &TfrmUpdates::sedtDaysPropertiesChange);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmUpdates::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmUpdates::btnCancelClick);
    FormCreate();

    // The dialog is never smaller than 245 by 92, even when its layout would fit in less.
    setFixedSize(sizeHint().expandedTo(QSize(245, 92)));
}

void TfrmUpdates::FormCreate() {
    sedtDays_->setValue(schedule_.GetUpdateDaysInRegistry());
}

void TfrmUpdates::sedtDaysPropertiesChange(int value) {
    // Setting the value triggers this slot once more with 0, which leaves it unchanged.
    if (value < 0) sedtDays_->setValue(0);
}

void TfrmUpdates::btnOKClick() {
    // A launch failure shows an error, but the dialog still closes.
    LaunchExtProgram(downloadAddress_, shell_, ui_);
    accept();
}

void TfrmUpdates::done(int result) {
    const int days = sedtDays_->value();
    // UpdateDays is written first so that SetNextUpdateInRegistry finds it and schedules today
    // plus these days. In the other order, an older stored value would be used instead.
    schedule_.SetUpdateDaysInRegistry(days);
    schedule_.SetNextUpdateInRegistry(days);
    QDialog::done(result);
}

}  // namespace tarvolaqb

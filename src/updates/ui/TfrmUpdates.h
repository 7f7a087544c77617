#pragma once

#include <QDialog>

class QSpinBox;
class QPushButton;

namespace tarvolaqb {
class ShellLauncher;
class UpdateSchedule;
class UserInterface;

// "Update Available": offers the download and asks how many days to wait
// before the next automatic check. However it closes, the days are stored and
// the next check is scheduled that many days from today.
class TfrmUpdates : public QDialog {
    Q_OBJECT
public:
    // downloadAddress: the page on the maker's site that "Get update from
    // website" opens.
    TfrmUpdates(UpdateSchedule& schedule, ShellLauncher& shell, UserInterface& ui, QString downloadAddress,
                QWidget* parent = nullptr);

    QSpinBox* sedtDays() const { return sedtDays_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }
    const QString& DownloadAddress() const { return downloadAddress_; }

    void btnOKClick();
    void btnCancelClick() { reject(); }
    void sedtDaysPropertiesChange(int value);

    // FormClose: every way of closing ends here.
    void done(int result) override;

private:
    void FormCreate();

    UpdateSchedule& schedule_;
    ShellLauncher& shell_;
    UserInterface& ui_;
    QString downloadAddress_;
    QSpinBox* sedtDays_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

}  // namespace tarvolaqb

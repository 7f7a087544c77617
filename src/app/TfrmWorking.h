#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tarvolaqb {

// The small modeless "Please Wait..." dialog; its title and its body name the slow step.
class TfrmWorking : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWorking(QWidget* parent = nullptr);
    void ShowStep(const QString& title);

private:
    QProgressBar* pb_;
    QLabel* lblWait_;
    QLabel* lblStep_;
};

}  // namespace tarvolaqb

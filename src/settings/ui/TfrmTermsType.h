#pragma once

#include <QDialog>

class QPushButton;

namespace tarvolaqb {

// "Type of Terms": which of Reckon's two terms lists to pick from.
class TfrmTermsType : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTermsType(QWidget* parent = nullptr);

    // "StandardTerms" or "DateDrivenTerms" once a button was pressed.
    const QString& Answer() const { return answer_; }
    QPushButton* btnStandard() const { return btnStandard_; }
    QPushButton* btnDateDriven() const { return btnDateDriven_; }

private:
    QString answer_;
    QPushButton* btnStandard_;
    QPushButton* btnDateDriven_;
};

struct TermsTypeAnswer {
    bool answered = false;
    QString type;
};

// Shows "Type of Terms"; answered only when one of its two buttons was pressed.
TermsTypeAnswer AskTermsType(QWidget* parent);

}  // namespace tarvolaqb

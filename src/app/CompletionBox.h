#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace tarvolaqb {

// How a run, an undo or a reconciliation ended, as its record says.
struct Completion {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString text;
    QString reportPath;  // empty: no report to offer
    QString openCaption;
    QString objectName;
};

// The completion box: the outcome as plain text, OK, and a button that opens
// the report with openFile when there is one.
void ShowCompletionBox(QWidget& parent, const Completion& completion,
                       const std::function<void(const QString&)>& openFile);

}  // namespace tarvolaqb

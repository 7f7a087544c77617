/*
 * Shows a modal box for a finished operation. It hands the report path to openFile only when the
 * extra button was the one clicked.
 */
#include "app/CompletionBox.h"

#include <QApplication>
#include <QPushButton>

namespace tarvolaqb {

void ShowCompletionBox(QWidget& parent, const Completion& completion,
                       const std::function<void(const QString&)>& openFile) {
    QMessageBox box(completion.icon, QApplication::applicationName(), completion.text, QMessageBox::Ok,
                    &parent);
    box.setObjectName(completion.objectName);
    // Names come from batch files and the package: never read as markup.
    box.setTextFormat(Qt::PlainText);
    // Without a report path there is no extra button, and open stays null.
    QPushButton* open = completion.reportPath.isEmpty()
                            ? nullptr
                            : box.addButton(completion.openCaption, QMessageBox::ActionRole);
    box.exec();
    // openFile may be an empty std::function, so it is tested before the call.
    if (open && box.clickedButton() == open && openFile) openFile(completion.reportPath);
}

}  // namespace tarvolaqb

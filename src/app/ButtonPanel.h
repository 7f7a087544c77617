#pragma once

#include <QWidget>

class QPushButton;

namespace tarvolaqb {

// The button panel on the right of the main window, top to bottom: Close,
// Process or the record buttons (never both), and the developer buttons.
class ButtonPanel : public QWidget {
    Q_OBJECT
public:
    ButtonPanel(bool bFullDebug, QWidget* parent = nullptr);

    QPushButton* btnClose;
    QPushButton* btnProcess;
    QWidget* pnlDBButtons;
    QPushButton* btnDBAdd;
    QPushButton* btnDBSave;
    QPushButton* btnDBCancel;
    QPushButton* btnDBDelete;
    QPushButton* btnTestFunc;
    QPushButton* btnJournalsLoad;
    QPushButton* btnSaveJournals;
    QPushButton* btnReadBatch;
};

}  // namespace tarvolaqb

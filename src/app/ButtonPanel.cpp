/*
 * Builds the fixed 88-pixel column of buttons on the main window's right. Process starts disabled,
 * and the four record buttons sit in their own hidden panel so they show and hide as one widget.
 * The developer buttons sit below a stretch, at the bottom, and are visible only with bFullDebug.
 */
#include "app/ButtonPanel.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tarvolaqb {
namespace {

// The object name lets other code find each button by name. TabFocus lets the keyboard reach it
// with Tab but keeps a mouse click from taking focus.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

ButtonPanel::ButtonPanel(bool bFullDebug, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlButtons"));
    setFixedWidth(88);
    btnClose = NamedButton("btnClose", QStringLiteral("Close"), this);
    btnProcess = NamedButton("btnProcess", QStringLiteral("Process"), this);
    // Disabled until other code enables it.
    btnProcess->setEnabled(false);

    pnlDBButtons = new QWidget(this);
    pnlDBButtons->setObjectName(QStringLiteral("pnlDBButtons"));
    btnDBAdd = NamedButton("btnDBAdd", QStringLiteral("Add"), pnlDBButtons);
    btnDBSave = NamedButton("btnDBSave", QStringLiteral("Save"), pnlDBButtons);
    btnDBCancel = NamedButton("btnDBCancel", QStringLiteral("Cancel"), pnlDBButtons);
    btnDBDelete = NamedButton("btnDBDelete", QStringLiteral("Delete"), pnlDBButtons);
    auto* records = new QVBoxLayout(pnlDBButtons);
    records->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : {btnDBAdd, btnDBSave, btnDBCancel, btnDBDelete}) records->addWidget(button);
    // Hidden at start; showing pnlDBButtons shows all four record buttons at once.
    pnlDBButtons->hide();

    btnTestFunc = NamedButton("btnTestFunc", QStringLiteral("Test Func"), this);
    btnJournalsLoad = NamedButton("btnJournalsLoad", QStringLiteral("load DB"), this);
    btnSaveJournals = NamedButton("btnSaveJournals", QStringLiteral("Save Journals"), this);
    btnReadBatch = NamedButton("btnReadBatch", QStringLiteral("Read Batch"), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->addWidget(btnClose);
    layout->addSpacing(8);
    layout->addWidget(btnProcess);
    layout->addWidget(pnlDBButtons);
    // The stretch pushes the developer buttons to the bottom of the panel.
    layout->addStretch(1);
    for (QPushButton* button : {btnTestFunc, btnJournalsLoad, btnSaveJournals, btnReadBatch}) {
        layout->addWidget(button);
        // Hidden widgets take no room in a Qt layout, so without bFullDebug the panel ends at the
        // stretch.
        button->setVisible(bFullDebug);
    }
}

}  // namespace tarvolaqb

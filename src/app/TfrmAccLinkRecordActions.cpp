// The main window's record actions: the buttons and shortcuts that add,
// save, cancel and delete a settings or mapping row, and the buttons that
// start an operation.
#include <QAction>
#include <QPushButton>
#include <utility>

#include "app/ButtonPanel.h"
#include "app/DeveloperTools.h"
#include "app/ProcessPage.h"
#include "app/RunLock.h"
#include "app/RunReportAction.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "settings/SettingsStore.h"

namespace tarvolaqb {

void TfrmAccLink::BuildActions() {
    struct Shortcut {
        const char* name;
        const char* caption;
        QKeySequence keys;
        RecordAction action;
    };
    for (const Shortcut& s :
         {Shortcut{"acAdd", "Add", QKeySequence(Qt::Key_Insert), RecordAction::Add},
          Shortcut{"acSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), RecordAction::Save},
          Shortcut{"acCancel", "Cancel", QKeySequence(Qt::Key_Escape), RecordAction::Cancel},
          Shortcut{"acDelete", "Delete", QKeySequence(Qt::Key_Delete), RecordAction::Delete}}) {
        auto* action = new QAction(QString::fromLatin1(s.caption), this);
        action->setObjectName(QString::fromLatin1(s.name));
        action->setShortcut(s.keys);
        const RecordAction which = s.action;
        connect(action, &QAction::triggered, this, [this, which] { RunRecordAction(which); });
        addAction(action);
        actions_[static_cast<size_t>(which)] = action;
    }
    AddOpenRunReportAction(*this, [this] { return tsProcess_->ReportPath(); });
}

void TfrmAccLink::ConnectButtons() {
    connect(buttons_->btnClose, &QPushButton::clicked, this, &TfrmAccLink::btnCloseClick);
    connect(buttons_->btnProcess, &QPushButton::clicked, this, &TfrmAccLink::btnProcessClick);
    connect(tsProcess_->UndoBatchButton(), &QPushButton::clicked, this, &TfrmAccLink::btnUndoBatchClick);
    connect(tsProcess_->ReconcileButton(), &QPushButton::clicked, this, &TfrmAccLink::btnReconcileClick);
    for (auto [button, action] : {std::pair{buttons_->btnDBAdd, RecordAction::Add},
                                  std::pair{buttons_->btnDBSave, RecordAction::Save},
                                  std::pair{buttons_->btnDBCancel, RecordAction::Cancel},
                                  std::pair{buttons_->btnDBDelete, RecordAction::Delete}})
        connect(button, &QPushButton::clicked, this, [this, action] { RunRecordAction(action); });
    ConnectDeveloperTools(*this, link_);
}

void TfrmAccLink::RefreshRecordButtons() {
    const SettingsStore& settings = link_.Settings();
    // A shortcut whose button cannot be clicked leaves its key to the focused control.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i])
            actions_[i]->setEnabled(!lockedForRun_ &&
                                    settings.RecordActionEnabled(static_cast<RecordAction>(i)));
    const std::optional<RecordButtonStates> states = settings.RecordButtons();
    if (!states) return;
    buttons_->btnDBAdd->setEnabled(states->add);
    buttons_->btnDBSave->setEnabled(states->save);
    buttons_->btnDBCancel->setEnabled(states->cancel);
    buttons_->btnDBDelete->setEnabled(states->del);
}

void TfrmAccLink::RunRecordAction(RecordAction action) {
    if (lockedForRun_) return;
    const auto act = [this, action] { link_.Settings().RunRecordAction(action); };
    // A save or a delete writes the settings or mapping files that a run of
    // another link reads and stamps: only while no other link works.
    if (action == RecordAction::Save || action == RecordAction::Delete)
        WithProgramFolder(*this, link_, QStringLiteral("Save"), act, WithDatabase::No);
    else
        Guarded(act);
    RefreshRecordButtons();
}

}  // namespace tarvolaqb

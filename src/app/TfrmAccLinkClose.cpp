// The main window's close: deferred while an operation works, the
// unsaved settings settled first, nothing asked at the end of a session.
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>

#include "app/ProcessPage.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "settings/SettingsStore.h"
#include "settings/ui/SetupPage.h"

namespace tarvolaqb {

// A close asked for while a run, an undo or a reconciliation worked takes
// effect now that it has ended.
void TfrmAccLink::AfterWork() {
    if (closeDeferred_) close();
}

void TfrmAccLink::closeEvent(QCloseEvent* event) {
    if (link_.RunInProgress()) {
        closeDeferred_ = true;
        tsProcess_->ShowCloseDeferred();
        event->ignore();
        return;
    }
    if (!SettlePendingSettings()) {
        event->ignore();
        return;
    }
    link_.FormClose();
    event->accept();
}

void TfrmAccLink::EndSession() {
    sessionEnding_ = true;
}

bool TfrmAccLink::SettlePendingSettings() {
    if (!tsSetup_->SettleTypedPassword(sessionEnding_)) return false;
    SettingsRecord& setup = link_.Settings().Setup();
    const auto pending = [&setup] {
        return setup.State() == TableState::Edit || setup.State() == TableState::Insert;
    };
    if (!pending()) return true;
    int answer = QMessageBox::Discard;
    if (!sessionEnding_) {
        QMessageBox box(
            QMessageBox::Question, QApplication::applicationName(),
            QStringLiteral("The Configuration Settings have changes that are not saved. Save them?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        answer = box.exec();
    }
    // Nobody is left to answer at the end of a session: a change not saved
    // is dropped rather than applied half typed while the program closes.
    if (sessionEnding_) answer = QMessageBox::Discard;
    switch (answer) {
        case QMessageBox::Save:
            if (link_.Settings().ConfirmSetupPaths()) Guarded([&setup] { setup.Post(); });
            break;
        case QMessageBox::Discard:
            setup.Cancel();
            break;
        default:
            return false;
    }
    RefreshRecordButtons();
    // A refused save keeps the user on the page with the change.
    return !pending();
}

}  // namespace tarvolaqb

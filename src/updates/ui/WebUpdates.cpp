/*
 * Connects the update check to the main window. A one-second single-shot timer runs the automatic
 * check, which blocks. The button starts a manual check that does not block: it shows a
 * cancellable progress dialog while an UpdatePageRequest fetches the page, then hands the page to
 * the checker's Conclude. A found update opens TfrmUpdates with the same schedule.
 */
#include "updates/ui/WebUpdates.h"

#include <QProgressDialog>
#include <QTimer>

#include "updates/ui/TfrmUpdates.h"

namespace tarvolaqb {

WebUpdates::WebUpdates(UserInterface& ui, UpdateCheckSetup setup, QWidget* window,
                       std::shared_ptr<QSettings> store)
    : QObject(window),
      ui_(ui),
      window_(window),
      schedule_(std::move(store)),
      checker_(schedule_, ui, std::move(setup)),
      tmrUpdate_(new QTimer(this)) {
    tmrUpdate_->setObjectName(QStringLiteral("tmrUpdate"));
    // The timer is single-shot; starting it is left to the owner.
    tmrUpdate_->setInterval(1000);
    tmrUpdate_->setSingleShot(true);
    connect(tmrUpdate_, &QTimer::timeout, this, &WebUpdates::tmrUpdateTimer);
}

void WebUpdates::tmrUpdateTimer() {
    tmrUpdate_->stop();
    // The automatic check fetches the page blocking, so it can take up to the time-out.
    checker_.tmrUpdateTimer([this](const QString& link) { ShowUpdateDialog(link); });
}

void WebUpdates::btnUpdatesClick() {
    // A second click while a check is still running is ignored, and so is a click when there is no
    // connection; neither shows any message.
    if (request_ || !checker_.MayCheck(true)) return;
    // A range of 0 to 0 makes the progress dialog a busy indicator with no percentage. A minimum
    // duration of 0 shows it at once.
    checking_ = new QProgressDialog(QStringLiteral("Checking for updates..."), QStringLiteral("Cancel"), 0, 0,
                                    window_);
    checking_->setObjectName(QStringLiteral("CheckingForUpdates"));
    checking_->setWindowTitle(QStringLiteral("Check for Updates"));
    checking_->setAttribute(Qt::WA_DeleteOnClose);
    checking_->setMinimumDuration(0);
    request_ = new UpdatePageRequest(
        checker_.PageAddress(), checker_.Setup().timeoutMs,
        [this](const FetchedPage& fetched) { ManualCheckDone(fetched); }, this);
    // Cancel ends the request, which reports "cancelled" back through ManualCheckDone.
    connect(checking_, &QProgressDialog::canceled, request_, &UpdatePageRequest::Abort);
    checking_->show();
}

void WebUpdates::ManualCheckDone(const FetchedPage& fetched) {
    // The cancel state is read before close, since WA_DeleteOnClose then deletes the dialog.
    const bool cancelled = checking_ && checking_->wasCanceled();
    if (checking_) checking_->close();
    checking_ = nullptr;
    // The request is deleted later because this runs inside its own done callback.
    request_->deleteLater();
    request_ = nullptr;
    // A cancelled check shows nothing more, not even the unreachable-site warning.
    if (cancelled) return;
    const UpdateCheckResult result = checker_.Conclude(true, fetched);
    if (result.found) ShowUpdateDialog(result.link);
}

void WebUpdates::ShowUpdateDialog(const QString& link) {
    TfrmUpdates dialog(schedule_, shell_, ui_, checker_.DownloadAddressOf(link), window_);
    // The dialog is modal and lives on the stack, so it is gone when exec returns.
    dialog.exec();
}

}  // namespace tarvolaqb

#include "updates/ui/WebUpdates.h"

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
    tmrUpdate_->setInterval(1000);
    tmrUpdate_->setSingleShot(true);
    connect(tmrUpdate_, &QTimer::timeout, this, &WebUpdates::tmrUpdateTimer);
}

void WebUpdates::tmrUpdateTimer() {
    tmrUpdate_->stop();
    checker_.tmrUpdateTimer([this](const QString& link) { ShowUpdateDialog(link); });
}

void WebUpdates::btnUpdatesClick() {
    checker_.btnUpdatesClick([this](const QString& link) { ShowUpdateDialog(link); });
}

void WebUpdates::ShowUpdateDialog(const QString& link) {
    TfrmUpdates dialog(schedule_, shell_, ui_, checker_.DownloadAddressOf(link), window_);
    dialog.exec();
}

}  // namespace tarvolaqb

/*
 * Asks Qt's network information for reachability and answers true whenever it cannot tell.
 */
#include "updates/Connectivity.h"

#include <QNetworkInformation>

namespace tarvolaqb {

bool IsConnectedToInternet() {
    // When no backend is loaded and none can be loaded, the answer is true.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend()) return true;
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information || !information->supports(QNetworkInformation::Feature::Reachability)) return true;
    // Every reachability except Disconnected, Unknown included, counts as connected.
    return information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace tarvolaqb

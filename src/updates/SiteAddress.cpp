/*
 * Builds addresses on the update site from the configured site root. The update page is the root
 * plus a fixed path. A link is turned into a download address only when joining it to the root
 * keeps the same scheme, host, port and user.
 */
#include "updates/SiteAddress.h"

namespace tarvolaqb {

QUrl UpdatePageAddress(const QString& siteRoot) {
    // StrictMode makes a root with characters that are not allowed in a URL give an invalid
    // address instead of being corrected.
    return QUrl(siteRoot + QLatin1String(kUpdatePagePath), QUrl::StrictMode);
}

QString DownloadAddress(const QString& siteRoot, const QString& link) {
    const QString joined = siteRoot + link;
    const QUrl root(siteRoot);
    const QUrl address(joined);
    // A root without a host cannot be compared, so it yields no address at all.
    if (!root.isValid() || root.host().isEmpty() || !address.isValid()) return {};
    // The joined text is parsed as a whole, so a link such as "@other.host/x" makes the host
    // other.host and is refused.
    const bool sameSite = address.scheme() == root.scheme() && address.host() == root.host() &&
                          address.port() == root.port() && address.userInfo() == root.userInfo();
    return sameSite ? joined : QString();
}

}  // namespace tarvolaqb

#pragma once

#include <QString>
#include <QUrl>

namespace tarvolaqb {

// The site root is the maker's web site, scheme and host with no trailing
// slash, as the program options give it (ProgramOptions::SiteRoot).

// The update page on the site.
inline constexpr const char* kUpdatePagePath = "/Update/Tarvola/qblink.htm";

QUrl UpdatePageAddress(const QString& siteRoot);

// The site root followed by a link from the update page, unchanged. Empty when
// the joined text would leave the site (another scheme, host, port or user),
// so the program only ever opens addresses on the maker's site.
QString DownloadAddress(const QString& siteRoot, const QString& link);

}  // namespace tarvolaqb

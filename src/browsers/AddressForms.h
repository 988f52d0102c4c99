#pragma once

#include <QString>
#include <QStringList>

namespace browsers {

// The ways in which a browser may have written down an address of the list: as it stands, then
// as the browser spells a page's address, percent-encoded and with "/" for a web address's
// empty path; an address that names no scheme is taken as a web address, https first.
QStringList PageAddressForms(const QString& address);

// The site of an address, as a site's root icon is matched: its host in lower case without a
// leading "www.", which Firefox leaves off as well. Empty for an address without a host.
QString SiteOf(const QString& address);

// The addresses of the home page of an address's host, where a site's icon is kept when the
// page itself has none: https first.
QStringList SiteHomeForms(const QString& address);

} // namespace browsers

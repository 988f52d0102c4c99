#pragma once

#include "browsers/SiteIconBitmaps.h"

namespace browsers {

// The icons that a Firefox-family favicons.sqlite keeps for these addresses: the icon of the
// address's own page, else the icon at the root of its site (its /favicon.ico), each in the
// bitmaps that best draw the wanted pixel sizes; an image of more than MostIconBytes is passed
// over unread. Read in place as the bookmarks are, only when no writer is changing the database;
// `allRead` tells when it was skipped.
SiteIconsFound FaviconsDatabaseIcons(const QString& databasePath, const QStringList& addresses,
                                     const QList<int>& wantedPixels);

} // namespace browsers

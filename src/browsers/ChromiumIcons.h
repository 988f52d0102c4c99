#pragma once

#include "browsers/SiteIconBitmaps.h"

namespace browsers {

// The icons that a Chromium-family Favicons database keeps for these addresses: the icon of the
// address's own page, else that of its host's home page, each in the bitmaps that best draw the
// wanted pixel sizes; an image of more than MostIconBytes is passed over unread. Read in place as
// Firefox's databases are, only when no writer is changing the database; `allRead` tells when it
// was skipped.
SiteIconsFound FaviconsFileIcons(const QString& databasePath, const QStringList& addresses,
                                 const QList<int>& wantedPixels);

} // namespace browsers

#pragma once

#include "browsers/SiteIconBitmaps.h"

#include <stop_token>

namespace browsers {

// The icons that the user's browsers keep for these addresses, in the bitmaps that best draw
// the wanted pixel sizes: every Firefox-family profile's favicons.sqlite, then every
// Chromium-family profile's Favicons, each address's icon from the first database that has one.
// Nothing is written or locked, and nothing is fetched. A stop asked for ends the search
// between two databases, with what was found so far and `allRead` false.
SiteIconsFound AllSiteIcons(const QString& homeFolder, const QStringList& addresses,
                            const QList<int>& wantedPixels, std::stop_token stop = {});

} // namespace browsers

#pragma once

#include "icons/SiteIconCache.h"

#include <QImage>
#include <QList>

namespace icons {

// The image of a site icon's PNG bitmap, or a null image: one whose header tells sides beyond
// any icon's is not decoded, whatever its bytes.
QImage DecodedBitmap(const QByteArray& png);

// The icons found, each in the bitmaps that the cache keeps of it: for each wanted pixel size,
// the bitmap that draws it best, scaled down to that size where it is bigger, so that the cache
// holds no more pixels than the views draw. A bitmap whose bytes are more than its pixels need
// is drawn anew too. An icon none of whose bitmaps decodes is left out.
void KeepCachedSizes(browsers::SiteIconsFound& found, const QList<int>& wantedPixels);

} // namespace icons

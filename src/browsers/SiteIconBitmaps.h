#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace browsers {

// One size of a site's icon: a whole PNG image and its size in pixels.
struct IconBitmap {
    int width = 0;
    int height = 0;
    QByteArray png;

    bool operator==(const IconBitmap&) const = default;
};

// The icons that the browsers keep for a list's addresses, each address's bitmaps narrowest
// first. Where a database could not be read as it stood (a writer was changing it, or it
// could not be opened as one), `allRead` is false: an address without an icon may have one
// there.
struct SiteIconsFound {
    QHash<QString, std::vector<IconBitmap>> icons;
    bool allRead = true;
};

// Far above the bytes of any icon that a browser keeps: a bigger image is no icon, and is skipped
// by its length alone.
constexpr qsizetype MostIconBytes = 1024 * 1024;

// The SQL condition that `column` holds an image of at most MostIconBytes. SQLite tells a blob's
// length from its row without reading the blob, so that a bigger one never comes into memory.
QByteArray IconSizedImage(const char* column);

// The bitmap, of bitmaps of these widths, that draws an icon of `pixels` device pixels best:
// the narrowest as wide or wider, which is scaled down or not at all, else the widest, which is
// scaled up. -1 when there is none.
int BestWidthIndex(const std::vector<int>& widths, int pixels);

// Of the images that a browser keeps of one page's icon, in any format and maybe damaged, those
// that draw each of the wanted pixel sizes best, each once, narrowest first. An image that is no
// whole PNG is passed over as if it were not there; the width counted is the image's own, not
// the one that the browser noted beside it.
std::vector<IconBitmap> ChooseBitmaps(const QList<QByteArray>& keptImages,
                                      const QList<int>& wantedPixels);

} // namespace browsers

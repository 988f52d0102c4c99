/*
 * Builds the SQL size condition for icon columns and picks a page's best bitmaps. ChooseBitmaps
 * keeps only the images that WholePngSize accepts, asks BestWidthIndex for each wanted size, drops
 * repeated picks, and sorts the picks by width.
 */
#include "browsers/SiteIconBitmaps.h"

#include "browsers/WholePng.h"

#include <algorithm>
#include <optional>

namespace browsers {

// The type is asked first: a text's length would need its characters counted, and browsers keep
// their images as blobs.
QByteArray IconSizedImage(const char* column) {
    const QByteArray image(column);
    // For column "data" this gives: typeof(data) = 'blob' AND length(data) <= 1048576.
    return "typeof(" + image + ") = 'blob' AND length(" + image +
           ") <= " + QByteArray::number(MostIconBytes);
}

int BestWidthIndex(const std::vector<int>& widths, int pixels) {
    int best = -1;
    for (int index = 0; index < int(widths.size()); ++index) {
        const int width = widths[std::size_t(index)];
        if (best < 0) {
            best = index;
            continue;
        }
        const int bestWidth = widths[std::size_t(best)];
        const bool wideEnough = width >= pixels;
        const bool bestWideEnough = bestWidth >= pixels;
        // Widths {16, 32, 64} for 24 pixels: 16 is taken first, 32 replaces it as wide enough, 64
        // is wider still and loses. For 100 pixels none is wide enough, so 64, the widest, wins.
        // Equal widths keep the earlier index.
        if (wideEnough != bestWideEnough ? wideEnough
                                         : (wideEnough ? width < bestWidth : width > bestWidth))
            best = index;
    }
    return best;
}

std::vector<IconBitmap> ChooseBitmaps(const QList<QByteArray>& keptImages,
                                      const QList<int>& wantedPixels) {
    std::vector<IconBitmap> whole;
    std::vector<int> widths;
    for (const QByteArray& image : keptImages) {
        const std::optional<QSize> size = WholePngSize(image);
        if (!size)
            continue;
        whole.push_back({size->width(), size->height(), image});
        widths.push_back(size->width());
    }
    std::vector<std::size_t> chosen;
    for (const int pixels : wantedPixels) {
        const int best = BestWidthIndex(widths, pixels);
        // Two wanted sizes that pick the same bitmap, say 16 and 20 both choosing 32, keep it
        // once.
        if (best >= 0 && std::find(chosen.begin(), chosen.end(), std::size_t(best)) == chosen.end())
            chosen.push_back(std::size_t(best));
    }
    std::vector<IconBitmap> bitmaps;
    for (const std::size_t index : chosen)
        bitmaps.push_back(whole[index]);
    // Picks come in the order of the wanted sizes, so they are sorted here to come narrowest
    // first.
    std::sort(bitmaps.begin(), bitmaps.end(), [](const IconBitmap& one, const IconBitmap& other) {
        return one.width < other.width;
    });
    return bitmaps;
}

} // namespace browsers

#include "icons/CachedBitmaps.h"

#include "browsers/WholePng.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <optional>

namespace icons {
namespace {

// What a PNG image of these sides takes at most when its pixels don't compress at all, with
// room for the chunks around them.
qsizetype PlainBytes(int width, int height) {
    return qsizetype(width) * height * 4 + 1024;
}

// The image's pixels alone: the texts that its PNG carried, which may be far bigger than the
// pixels, are not written again.
QByteArray PngOf(const QImage& image) {
    QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                  image.format());
    pixels.setColorTable(image.colorTable());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, "png").write(pixels) ? png : QByteArray();
}

// The bitmap fitted into a square of `pixels` pixels.
std::optional<browsers::IconBitmap> Fitted(const browsers::IconBitmap& bitmap, int pixels) {
    if (bitmap.width <= pixels && bitmap.height <= pixels &&
        bitmap.png.size() <= PlainBytes(bitmap.width, bitmap.height))
        return bitmap;
    QImage image = DecodedBitmap(bitmap.png);
    if (image.isNull())
        return std::nullopt;
    // As the icon's engine would scale it where it is drawn.
    if (image.width() > pixels || image.height() > pixels)
        image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png = PngOf(image);
    if (png.isEmpty())
        return std::nullopt;
    return browsers::IconBitmap{image.width(), image.height(), std::move(png)};
}

IconBitmaps CachedBitmaps(const IconBitmaps& found, const QList<int>& wantedPixels) {
    std::vector<int> widths;
    for (const browsers::IconBitmap& bitmap : found)
        widths.push_back(bitmap.width);
    IconBitmaps kept;
    for (const int pixels : wantedPixels) {
        const int best = browsers::BestWidthIndex(widths, pixels);
        if (best < 0)
            continue;
        std::optional<browsers::IconBitmap> fitted = Fitted(found[std::size_t(best)], pixels);
        const bool known =
            fitted && std::any_of(kept.begin(), kept.end(), [&](const browsers::IconBitmap& one) {
                return one.width == fitted->width && one.height == fitted->height;
            });
        if (fitted && !known)
            kept.push_back(std::move(*fitted));
    }
    std::sort(kept.begin(), kept.end(),
              [](const browsers::IconBitmap& one, const browsers::IconBitmap& other) {
                  return one.width < other.width;
              });
    return kept;
}

// The key of an icon's bitmaps, which are whole PNG images each: their bytes one after the other.
QByteArray BytesOf(const IconBitmaps& bitmaps) {
    QByteArray bytes;
    for (const browsers::IconBitmap& bitmap : bitmaps)
        bytes += bitmap.png;
    return bytes;
}

} // namespace

QImage DecodedBitmap(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > browsers::MostIconSide ||
        size.height() > browsers::MostIconSide)
        return {};
    return reader.read();
}

void KeepCachedSizes(browsers::SiteIconsFound& found, const QList<int>& wantedPixels) {
    // The pages of a site share its icon: it is scaled once.
    QHash<QByteArray, IconBitmaps> cached;
    for (auto icon = found.icons.begin(); icon != found.icons.end();) {
        const QByteArray key = BytesOf(*icon);
        auto known = cached.constFind(key);
        if (known == cached.cend())
            known = cached.insert(key, CachedBitmaps(*icon, wantedPixels));
        *icon = *known;
        icon = icon->empty() ? found.icons.erase(icon) : std::next(icon);
    }
}

} // namespace icons

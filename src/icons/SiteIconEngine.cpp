/*
 * A QIconEngine over a shared list of bitmaps. Every path that draws goes through DevicePixmap,
 * which picks a bitmap with BestWidthIndex for the device width asked for and decodes it. It then
 * scales the bitmap to fit with its aspect kept and keeps the result by size and mode in a hash
 * that the engine's clones share.
 */
#include "icons/SiteIconEngine.h"

#include "icons/CachedBitmaps.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace icons {
namespace {

std::vector<int> WidthsOf(const IconBitmaps& bitmaps) {
    std::vector<int> widths;
    for (const browsers::IconBitmap& bitmap : bitmaps)
        widths.push_back(bitmap.width);
    return widths;
}

} // namespace

SiteIconEngine::SiteIconEngine(std::shared_ptr<const IconBitmaps> bitmaps)
    : bitmaps_(std::move(bitmaps)), drawn_(std::make_shared<QHash<QString, QPixmap>>()) {}

void SiteIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    const qreal ratio = painter->device()->devicePixelRatioF();
    // paint asks in device pixels and centres the result, which keeping the aspect may make
    // smaller than the rect. A 16x16 rect at ratio 2 asks for 32x32, and a 32x20 pixmap is drawn
    // at 16x10, 3 down.
    QPixmap drawn = DevicePixmap((QSizeF(rect.size()) * ratio).toSize(), mode);
    if (drawn.isNull())
        return;
    drawn.setDevicePixelRatio(ratio);
    const QSizeF logical = QSizeF(drawn.size()) / ratio;
    const QPointF topLeft(rect.x() + (rect.width() - logical.width()) / 2,
                          rect.y() + (rect.height() - logical.height()) / 2);
    painter->drawPixmap(topLeft, drawn);
}

QSize SiteIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int best = browsers::BestWidthIndex(WidthsOf(*bitmaps_), size.width());
    if (best < 0)
        return {};
    const browsers::IconBitmap& bitmap = (*bitmaps_)[std::size_t(best)];
    // Scaled to fit the asked size either way, so a 16x16 bitmap asked at 32x32 answers 32x32.
    return QSize(bitmap.width, bitmap.height).scaled(size, Qt::KeepAspectRatio);
}

QPixmap SiteIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    return DevicePixmap(size, mode);
}

// QIcon asks in device pixels already.
QPixmap SiteIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State,
                                     qreal scale) {
    QPixmap drawn = DevicePixmap(size, mode);
    drawn.setDevicePixelRatio(scale);
    return drawn;
}

QList<QSize> SiteIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const browsers::IconBitmap& bitmap : *bitmaps_)
        sizes.append(QSize(bitmap.width, bitmap.height));
    return sizes;
}

QString SiteIconEngine::key() const {
    return QStringLiteral("tarnwick-site-icon");
}

QIconEngine* SiteIconEngine::clone() const {
    // The copy shares both pointers, so clones share the pixmaps drawn.
    return new SiteIconEngine(*this);
}

QPixmap SiteIconEngine::DevicePixmap(const QSize& devicePixels, QIcon::Mode mode) {
    // An empty size draws nothing and is not cached.
    if (devicePixels.isEmpty())
        return {};
    // The state is left out of the key; the engine ignores it.
    const QString drawnKey = QStringLiteral("%1x%2/%3")
                                 .arg(devicePixels.width())
                                 .arg(devicePixels.height())
                                 .arg(int(mode));
    const auto known = drawn_->constFind(drawnKey);
    if (known != drawn_->cend())
        return *known;
    const int best = browsers::BestWidthIndex(WidthsOf(*bitmaps_), devicePixels.width());
    QPixmap drawn;
    if (best >= 0) {
        const browsers::IconBitmap& bitmap = (*bitmaps_)[std::size_t(best)];
        QImage image = DecodedBitmap(bitmap.png);
        // A bitmap that fails to decode, or is refused for its sides, gives a null pixmap. That
        // pixmap is cached too, so the bitmap is not decoded again at that size and mode.
        if (!image.isNull() && image.size() != devicePixels)
            image = image.scaled(devicePixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        drawn = QPixmap::fromImage(image);
    }
    if (!drawn.isNull() && mode == QIcon::Disabled) {
        QStyleOption option;
        option.palette = QApplication::palette();
        drawn = QApplication::style()->generatedIconPixmap(QIcon::Disabled, drawn, &option);
    }
    drawn_->insert(drawnKey, drawn);
    return drawn;
}

} // namespace icons

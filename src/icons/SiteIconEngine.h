#pragma once

#include "icons/SiteIconCache.h"

#include <QHash>
#include <QIconEngine>
#include <QPixmap>

namespace icons {

// Draws a site icon from the bitmap that suits the device pixels of where it is drawn: the
// narrowest as wide or wider, scaled down smoothly where it is wider, else the widest, so that
// it stays sharp on a screen of 192 dots per inch. Its bitmaps are decoded only when it is
// drawn, each size once; one that says it is bigger than any icon is never decoded.
class SiteIconEngine final : public QIconEngine {
public:
    explicit SiteIconEngine(std::shared_ptr<const IconBitmaps> bitmaps);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override { return bitmaps_->empty(); }
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // Of `devicePixels` pixels, at a ratio of device pixels to logical ones of 1.
    QPixmap DevicePixmap(const QSize& devicePixels, QIcon::Mode mode);

    std::shared_ptr<const IconBitmaps> bitmaps_;
    // The pixmaps drawn so far, by their size and mode; shared by the engine's copies.
    std::shared_ptr<QHash<QString, QPixmap>> drawn_;
};

} // namespace icons

/*
 * Builds the program's site icon cache for a list of store::MaxNumber groups of URLs and writes it
 * to the given path. The tree is rebuilt from bench::ListLines, then each address that
 * icons::UrlAddresses takes from it gets a painted PNG at 16 and 32 pixels, numbered in that order
 * from 1. All entries and the write share one timestamp.
 */
#include "FullIconCache.h"

#include "FullList.h"
#include "icons/BookmarkRows.h"
#include "icons/SiteIconCache.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/Rebuild.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace bench {
namespace {

// A favicon's kind of picture: a coloured disc with a letter-like bar, of this URL's colour.
QByteArray Favicon(int size, int number) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Hue runs round the wheel in steps of 37 and saturation stays within 160 to 255: number 10
    // gives hue 10 (370 % 360) and saturation 170.
    painter.setBrush(QColor::fromHsv(number * 37 % 360, 160 + number % 96, 200));
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    painter.setBrush(QColor(Qt::white));
    // The bar's height is 0.2 to 0.5 of the side, chosen by number % 4: number 3 on 16 pixels
    // gives 8 pixels.
    painter.drawRect(QRectF(size * 0.3, size * 0.25, size * 0.4, size * (0.2 + number % 4 * 0.1)));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

bool WriteFullIconCache(const QString& path) {
    store::BookmarkTree tree;
    store::RebuildTree(tree, ListLines(store::MaxNumber));
    icons::SiteIconCache cache;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int number = 0;
    for (const QString& address : icons::UrlAddresses(tree)) {
        ++number;
        cache.Put(address, {{16, 16, Favicon(16, number)}, {32, 32, Favicon(32, number)}}, now);
    }
    // The same now as in Put, so the file's time matches its entries'.
    return cache.Write(path, now);
}

} // namespace bench

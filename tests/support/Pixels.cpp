/*
 * Helpers that compare drawn icons with expected images. Every result is premultiplied ARGB32, so
 * pixels compare as plain QRgb words.
 */
#include "support/Pixels.h"

#include <QPainter>

namespace support {

QImage Scaled(const QImage& image, int pixels) {
    const QImage scaled =
        image.size() == QSize(pixels, pixels)
            ? image
            : image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage PaintedIcon(const QIcon& icon, int logical, qreal ratio) {
    // The buffer holds logical times ratio device pixels, so 16 at ratio 2 gives 32 by 32. With
    // the ratio set, the painter works in logical coordinates.
    QImage painted(QSize(logical, logical) * ratio, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    painted.setDevicePixelRatio(ratio);
    QPainter painter(&painted);
    icon.paint(&painter, QRect(0, 0, logical, logical));
    painter.end();
    // Resetting the ratio to 1 makes the result a plain image of device pixels, comparable with
    // Scaled's output.
    painted.setDevicePixelRatio(1);
    return painted;
}

bool HoldsOpaquePixels(const QImage& found, const QImage& part) {
    const QImage haystack = found.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage needle = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Tries every offset where part fits wholly inside found; a part larger than found gives
    // false.
    for (int top = 0; top + needle.height() <= haystack.height(); ++top) {
        for (int left = 0; left + needle.width() <= haystack.width(); ++left) {
            bool same = true;
            for (int y = 0; y < needle.height() && same; ++y) {
                const auto* want = reinterpret_cast<const QRgb*>(needle.constScanLine(y));
                const auto* have =
                    reinterpret_cast<const QRgb*>(haystack.constScanLine(top + y)) + left;
                for (int x = 0; x < needle.width() && same; ++x)
                    same = qAlpha(want[x]) != 255 || want[x] == have[x];
            }
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace support

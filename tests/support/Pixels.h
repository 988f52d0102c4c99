#pragma once

#include <QIcon>
#include <QImage>

namespace support {

// An image as a drawn icon of `pixels` device pixels shows it: scaled smoothly where its size
// differs, premultiplied as drawn pixels are.
QImage Scaled(const QImage& image, int pixels);

// The icon as it is drawn in a square of `logical` pixels on a device of this pixel ratio.
QImage PaintedIcon(const QIcon& icon, int logical, qreal ratio);

// Whether `found` holds `part` somewhere, pixel for pixel, where `part` is opaque: its
// transparent pixels show what lies below them.
bool HoldsOpaquePixels(const QImage& found, const QImage& part);

} // namespace support

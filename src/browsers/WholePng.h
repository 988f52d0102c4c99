#pragma once

#include <QByteArrayView>
#include <QSize>
#include <optional>

namespace browsers {

// Far above the largest icon a browser keeps (Firefox's are at most 256 pixels wide).
constexpr int MostIconSide = 1024;

// The pixel size of a whole, undamaged PNG image: the signature, the header chunk first, image
// data, the end chunk last, and every chunk's checksum right. Anything else gives nothing: an
// image of another format, and one that was cut short or altered, which is not guessed at.
// Sides beyond MostIconSide are refused too, so that no image of millions of pixels is decoded.
std::optional<QSize> WholePngSize(QByteArrayView bytes);

} // namespace browsers

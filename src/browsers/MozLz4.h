#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace browsers {

// The contents of a Firefox ".jsonlz4" file: the "mozLz40\0" magic, the size of the contents as
// a 32-bit little-endian number, then the contents as one LZ4 block. Nothing comes back for a
// file of another kind, a truncated or corrupt block, or a size that the block does not fill.
std::optional<QByteArray> DecompressMozLz4(QByteArrayView file);

} // namespace browsers

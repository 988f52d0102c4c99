#include "browsers/MozLz4.h"

#include <lz4.h>

namespace browsers {
namespace {

constexpr QByteArrayView Magic("mozLz40\0", 8);
constexpr qsizetype HeaderSize = 12;
// LZ4 expands a byte to at most 255, so a block can't hold more than this many times its own
// size; a header that claims more is corrupt, and is refused before anything is allocated.
constexpr qsizetype MostExpansion = 255;

quint32 LittleEndianSize(QByteArrayView bytes) {
    quint32 size = 0;
    for (int i = 3; i >= 0; --i)
        size = (size << 8) | static_cast<quint8>(bytes[i]);
    return size;
}

} // namespace

std::optional<QByteArray> DecompressMozLz4(QByteArrayView file) {
    if (file.size() < HeaderSize || !file.startsWith(Magic))
        return std::nullopt;
    const QByteArrayView block = file.sliced(HeaderSize);
    const quint32 size = LittleEndianSize(file.sliced(Magic.size(), 4));
    if (block.size() > LZ4_MAX_INPUT_SIZE || size > LZ4_MAX_INPUT_SIZE ||
        static_cast<qsizetype>(size) > block.size() * MostExpansion)
        return std::nullopt;
    QByteArray contents(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int written = LZ4_decompress_safe(block.data(), contents.data(),
                                            static_cast<int>(block.size()), static_cast<int>(size));
    if (written != static_cast<int>(size))
        return std::nullopt;
    return contents;
}

} // namespace browsers

/*
 * Checks the signature, then walks the chunks one by one. Each chunk's length must fit in the
 * bytes left and its checksum must match. The first chunk must be the header, with sides within
 * bounds, image data must come before the end chunk, and the end chunk must close the buffer
 * exactly. Only then does the header's size come back.
 */
#include "browsers/WholePng.h"

#include <array>
#include <cstdint>

namespace browsers {
namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr qsizetype HeaderLength = 13;

// The CRC-32 of PNG's chunks (ISO 3309, reflected, polynomial 0xedb88320).
constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    // Built at compile time: each entry is one byte's CRC after eight shifts.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? 0xedb88320U ^ (crc >> 1) : crc >> 1;
        table[byte] = crc;
    }
    return table;
}();

std::uint32_t Crc(QByteArrayView bytes) {
    // Started from all ones and inverted at the end, as PNG's checksum is.
    std::uint32_t crc = 0xffffffffU;
    for (const char byte : bytes)
        crc = CrcTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffU;
}

quint32 BigEndian32(QByteArrayView bytes, qsizetype at) {
    quint32 value = 0;
    // The bytes 00 00 01 00 give 256.
    for (qsizetype index = at; index < at + 4; ++index)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[index]);
    return value;
}

} // namespace

std::optional<QSize> WholePngSize(QByteArrayView bytes) {
    if (bytes.size() < qsizetype(Signature.size()))
        return std::nullopt;
    for (std::size_t index = 0; index < Signature.size(); ++index) {
        if (static_cast<std::uint8_t>(bytes[qsizetype(index)]) != Signature[index])
            return std::nullopt;
    }
    std::optional<QSize> size;
    bool imageData = false;
    qsizetype at = qsizetype(Signature.size());
    // Each chunk: its data's length, its type, the data, the checksum of type and data.
    while (bytes.size() - at >= 12) {
        const quint32 length = BigEndian32(bytes, at);
        // Compared as unsigned 32-bit numbers, so that a huge length can't overflow the slice.
        // With 20 bytes left, a length of 9 is refused, since 9 > 8.
        if (length > quint32(bytes.size() - at - 12))
            return std::nullopt;
        const QByteArrayView typeAndData = bytes.sliced(at + 4, 4 + qsizetype(length));
        // The checksum follows the data, at at + 8 + length.
        if (Crc(typeAndData) != BigEndian32(bytes, at + 8 + qsizetype(length)))
            return std::nullopt;
        const QByteArrayView type = typeAndData.first(4);
        const QByteArrayView data = typeAndData.sliced(4);
        if (!size) {
            // The header is exactly 13 bytes.
            if (type != "IHDR" || data.size() != HeaderLength)
                return std::nullopt;
            const quint32 width = BigEndian32(data, 0);
            const quint32 height = BigEndian32(data, 4);
            // A zero side, or one above MostIconSide, is refused before any pixel is decoded.
            if (width == 0 || height == 0 || width > quint32(MostIconSide) ||
                height > quint32(MostIconSide))
                return std::nullopt;
            size = QSize(int(width), int(height));
        } else if (type == "IDAT") {
            imageData = true;
        } else if (type == "IEND") {
            // Bytes after the end are no part of the image, and no browser writes any.
            if (at + 12 != bytes.size() || !imageData)
                return std::nullopt;
            return size;
        }
        at += 12 + qsizetype(length);
    }
    // The bytes ran out before an end chunk.
    return std::nullopt;
}

} // namespace browsers

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace browsers {

// Reads the fields of a pickle, the browser's serialization of a command's variable payload: a
// 32-bit little-endian size of the fields, then the fields, each starting on a 4-byte boundary.
// A field that would run past the end reads as nothing, and so does every field after it.
class ChromiumPickle {
public:
    explicit ChromiumPickle(QByteArrayView pickle);

    std::optional<qint32> ReadInt();
    // A string of bytes: its 32-bit length, then the bytes.
    std::optional<QByteArray> ReadString();
    // A string of UTF-16 code units: its 32-bit length in units, then the units.
    std::optional<QString> ReadString16();

private:
    // The next `size` bytes, after which reading goes on at the next 4-byte boundary.
    std::optional<QByteArrayView> Take(qint64 size);

    QByteArrayView fields_;
};

} // namespace browsers

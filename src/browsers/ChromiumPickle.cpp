#include "browsers/ChromiumPickle.h"

#include <QtEndian>
#include <algorithm>

namespace browsers {
namespace {

constexpr qint64 HeaderSize = 4;

} // namespace

ChromiumPickle::ChromiumPickle(QByteArrayView pickle) {
    if (pickle.size() < HeaderSize)
        return;
    const qint64 size = qFromLittleEndian<quint32>(pickle.data());
    // A size beyond the bytes that follow means a damaged command: none of its fields is read.
    if (size <= pickle.size() - HeaderSize)
        fields_ = pickle.sliced(HeaderSize, size);
}

std::optional<QByteArrayView> ChromiumPickle::Take(qint64 size) {
    if (size < 0 || size > fields_.size()) {
        fields_ = {};
        return std::nullopt;
    }
    const QByteArrayView taken = fields_.first(size);
    const qint64 padded = (size + 3) & ~qint64(3);
    fields_ = fields_.sliced(std::min(padded, qint64(fields_.size())));
    return taken;
}

std::optional<qint32> ChromiumPickle::ReadInt() {
    const auto bytes = Take(sizeof(qint32));
    if (!bytes)
        return std::nullopt;
    return qFromLittleEndian<qint32>(bytes->data());
}

std::optional<QByteArray> ChromiumPickle::ReadString() {
    const auto length = ReadInt();
    if (!length)
        return std::nullopt;
    const auto bytes = Take(*length);
    if (!bytes)
        return std::nullopt;
    return bytes->toByteArray();
}

std::optional<QString> ChromiumPickle::ReadString16() {
    const auto length = ReadInt();
    if (!length)
        return std::nullopt;
    const auto bytes = Take(qint64(*length) * 2);
    if (!bytes)
        return std::nullopt;
    QString text(bytes->size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes->data(), text.size(), text.data());
    return text;
}

} // namespace browsers

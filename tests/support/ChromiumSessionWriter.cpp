#include "support/ChromiumSessionWriter.h"

#include <QtEndian>
#include <initializer_list>

namespace support {
namespace {

void AppendInt32(QByteArray& bytes, qint32 value) {
    const qint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void AppendInt64(QByteArray& bytes, qint64 value) {
    const qint64 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void PadToFour(QByteArray& bytes) {
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
}

QByteArray Fields(std::initializer_list<qint32> values) {
    QByteArray payload;
    for (const qint32 value : values)
        AppendInt32(payload, value);
    return payload;
}

// A closing command's payload: the id, 4 bytes of padding, the closing time.
QByteArray ClosedPayload(qint32 id) {
    QByteArray payload = Fields({id, 0});
    AppendInt64(payload, 13'350'000'000'000'000);
    return payload;
}

// A pickle: the size of its fields, then the fields.
class Pickle {
public:
    void Int(qint32 value) { AppendInt32(fields_, value); }
    void Int64(qint64 value) { AppendInt64(fields_, value); }
    void Bool(bool value) { Int(value ? 1 : 0); }
    void String(const QByteArray& text) {
        Int(qint32(text.size()));
        fields_.append(text);
        PadToFour(fields_);
    }
    void String16(const QString& text) {
        Int(qint32(text.size()));
        for (const QChar unit : text) {
            const quint16 little = qToLittleEndian(unit.unicode());
            fields_.append(reinterpret_cast<const char*>(&little), sizeof little);
        }
        PadToFour(fields_);
    }
    QByteArray Bytes() const {
        QByteArray bytes;
        AppendInt32(bytes, qint32(fields_.size()));
        return bytes + fields_;
    }

private:
    QByteArray fields_;
};

} // namespace

ChromiumSessionWriter::ChromiumSessionWriter(qint32 version) : bytes_("SNSS") {
    AppendInt32(bytes_, version);
}

void ChromiumSessionWriter::Command(quint8 id, const QByteArray& payload) {
    const quint16 size = qToLittleEndian(quint16(payload.size() + 1));
    bytes_.append(reinterpret_cast<const char*>(&size), sizeof size);
    bytes_.append(char(id));
    bytes_.append(payload);
}

void ChromiumSessionWriter::SetTabWindow(qint32 window, qint32 tab) {
    Command(0, Fields({window, tab}));
}

void ChromiumSessionWriter::SetTabIndexInWindow(qint32 tab, qint32 index) {
    Command(2, Fields({tab, index}));
}

void ChromiumSessionWriter::UpdateTabNavigation(qint32 tab, qint32 index, const QByteArray& url,
                                                const QString& title, int stateSize) {
    // The fields after the address as the browser writes them, so that a reader that stops at
    // the address is shown to skip the rest.
    Pickle pickle;
    pickle.Int(tab);
    pickle.Int(index);
    pickle.String(url);
    pickle.String16(title);
    pickle.String(QByteArray(stateSize, 's'));
    pickle.Int(1);      // transition type: typed
    pickle.Int(0);      // has post data
    pickle.String({});  // referrer
    pickle.Int(0);      // referrer policy
    pickle.String(url); // original request address
    pickle.Bool(false); // user agent overridden
    pickle.Int64(13'350'000'000'000'000);
    Command(6, pickle.Bytes());
}

void ChromiumSessionWriter::SetSelectedNavigationIndex(qint32 tab, qint32 index) {
    Command(7, Fields({tab, index}));
}

void ChromiumSessionWriter::SetSelectedTabInIndex(qint32 window, qint32 index) {
    Command(8, Fields({window, index}));
}

void ChromiumSessionWriter::SetWindowType(qint32 window, qint32 type) {
    Command(9, Fields({window, type}));
}

void ChromiumSessionWriter::SetPinnedState(qint32 tab, bool pinned) {
    // The browser writes this one as a structure of an id and a one-byte flag, padded.
    Command(12, Fields({tab, pinned ? 1 : 0}));
}

void ChromiumSessionWriter::TabNavigationPathPruned(qint32 tab, qint32 index, qint32 count) {
    Command(24, Fields({tab, index, count}));
}

void ChromiumSessionWriter::TabClosed(qint32 tab) {
    Command(16, ClosedPayload(tab));
}

void ChromiumSessionWriter::WindowClosed(qint32 window) {
    Command(17, ClosedPayload(window));
}

void ChromiumSessionWriter::InitialStateMarker() {
    Command(255, {});
}

} // namespace support

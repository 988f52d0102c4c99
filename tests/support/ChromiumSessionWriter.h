#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace support {

// Writes a session file of a Chromium-family browser as the browser does: "SNSS", the version,
// then one command after another (a 16-bit size that counts the id byte, the id, the payload).
// Fixed payloads are plain 32-bit fields; a navigation is a pickle. The tests and the benchmark
// build their sessions command by command with it, so that a listing is checked against what a
// browser would have written.
class ChromiumSessionWriter {
public:
    explicit ChromiumSessionWriter(qint32 version = 3);

    void SetTabWindow(qint32 window, qint32 tab);
    void SetTabIndexInWindow(qint32 tab, qint32 index);
    // A history entry of the tab, with a page state blob of `stateSize` bytes after the title.
    void UpdateTabNavigation(qint32 tab, qint32 index, const QByteArray& url, const QString& title,
                             int stateSize = 0);
    void SetSelectedNavigationIndex(qint32 tab, qint32 index);
    void SetSelectedTabInIndex(qint32 window, qint32 index);
    void SetWindowType(qint32 window, qint32 type);
    void SetPinnedState(qint32 tab, bool pinned);
    // The entries from `index` on, `count` of them, are gone: a new page after going back.
    void TabNavigationPathPruned(qint32 tab, qint32 index, qint32 count);
    void TabClosed(qint32 tab);
    void WindowClosed(qint32 window);
    // The marker that version 3 writes once the initial state is complete.
    void InitialStateMarker();
    void Command(quint8 id, const QByteArray& payload);

    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

} // namespace support

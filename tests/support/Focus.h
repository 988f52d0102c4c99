#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace support {

// Makes a window the focus window and waits for it. A window's own dialog counts as active
// while its dialog is, so the focus itself is what is waited for.
inline bool GiveFocus(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); },
                           2000);
}

} // namespace support

#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace support {

// Waits until the window is the focus window. A window's own dialog counts as active while its
// dialog is, so the focus itself is what is waited for.
inline bool WaitForFocus(const QWidget& window) {
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); },
                           2000);
}

// Makes a window the focus window and waits for it.
inline bool GiveFocus(QWidget& window) {
    window.activateWindow();
    return WaitForFocus(window);
}

} // namespace support

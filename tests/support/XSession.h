#pragma once

#include "support/Processes.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace support {

struct XSessionOptions {
    // The screen's dots per inch, told to the programs as a desktop of that density does; Qt
    // scales its windows by this over 96.
    int dpi = 96;
    // openbox manages the windows, with frames and title bars, as on a desktop.
    bool windowManager = false;
};

// An Xvfb of the test's own, on a display number that it picks itself among the free ones.
class XSession {
public:
    // True once the server (and the window manager) take clients.
    bool Start(const XSessionOptions& options, std::string& error);
    const QString& Display() const { return display_; }

private:
    ChildProcess server_;
    ChildProcess windowManager_;
    QString display_;
};

// A headless Wayland compositor (weston) that offers an X server (XWayland), as the GNOME and KDE
// sessions do.
class WaylandSession {
public:
    bool Start(std::string& error);
    // The X server that the compositor offers.
    const QString& XDisplay() const { return xDisplay_; }
    // The environment of a program in the session; without the X server when `offerX` is false.
    QProcessEnvironment Environment(bool offerX) const;

private:
    QTemporaryDir runtimeFolder_;
    ChildProcess compositor_;
    QString waylandDisplay_;
    QString xDisplay_;
};

// The test's own environment, with the display set to the test's X server and no Wayland.
QProcessEnvironment EnvironmentFor(const QString& display);

// Runs xdotool on the display to its end; its output, or nothing when it fails or hangs.
std::optional<QString> Xdotool(const QString& display, const QStringList& arguments,
                               std::string& error);

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

// The window's place on the screen, inside its frame.
std::optional<Geometry> WindowGeometry(const QString& display, const QString& window,
                                       std::string& error);

// Clicks at a place inside the window, in pixels from its top left corner inside the frame.
bool ClickIn(const QString& display, const QString& window, int x, int y, std::string& error);

// The window's outer bounds: with the frame and title bar that the window manager adds.
std::optional<Geometry> FrameGeometry(const QString& display, const QString& window,
                                      std::string& error);

// The first visible window whose title is exactly `title`, once there is one.
std::optional<QString> WaitForWindow(const QString& display, const QString& title,
                                     std::string& error);

// Waits until the process shows at least `count` windows; an open menu is a window of its own.
bool WaitForVisibleWindows(const QString& display, qint64 pid, int count, std::string& error);

} // namespace support

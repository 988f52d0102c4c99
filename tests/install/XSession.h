#pragma once

#include "install/Processes.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace install {

// An Xvfb of the test's own, on a display number that it picks itself among the free ones.
class XServer {
public:
    // The display name once the server takes connections, or an error.
    std::optional<QString> Start(std::string& error);

private:
    ChildProcess child_;
};

// The test's own environment, with the display set to the test's X server.
QProcessEnvironment EnvironmentFor(const QString& display);

// Runs xdotool on the display to its end; its output, or nothing when it fails or hangs.
std::optional<QString> Xdotool(const QString& display, const QStringList& arguments,
                               std::string& error);

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window's place on the screen.
std::optional<Geometry> WindowGeometry(const QString& display, const QString& window,
                                       std::string& error);

// The first visible window whose title is exactly `title`, once there is one.
std::optional<QString> WaitForWindow(const QString& display, const QString& title,
                                     std::string& error);

// Waits until the process shows at least `count` windows; an open menu is a window of its own.
bool WaitForVisibleWindows(const QString& display, qint64 pid, int count, std::string& error);

} // namespace install

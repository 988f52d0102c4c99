#pragma once

#include <QMargins>

class QWidget;

namespace platform {

// The frame and title bar that the window manager draws around a window, in pixels. The window
// manager frames a window only some time after it shows, so a window that has no frame yet (not
// shown, or shown a moment ago) is given the frame of one of the program's windows that has one:
// all of them get the same kind of frame. Without a window manager there is no frame.
QMargins FrameMargins(const QWidget& window);

} // namespace platform

#pragma once

#include <QStringView>

namespace platform {

// How a key can be had from anywhere in the session. An X11 session lets a program grab a key on
// the screen's root window. A Wayland session lets no client do that, XWayland's clients neither
// (the root window gets the keys only while an X client has the focus): the desktop portal binds
// the key there, with the user's consent. Other platforms, such as the tests' offscreen one,
// have no keys of the session at all.
enum class GlobalShortcutKind { None, X11Grab, Portal };

// `platformName` is Qt's platform: "xcb", "wayland", "offscreen".
GlobalShortcutKind ChooseGlobalShortcut(QStringView platformName, bool waylandSession);

} // namespace platform

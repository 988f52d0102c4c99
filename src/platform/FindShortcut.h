#pragma once

#include "platform/GlobalShortcut.h"

#include <memory>

namespace platform {

// The program's application id, the basename of its desktop entry, by which the desktop portal
// keeps the keys that it bound for the program.
inline constexpr QStringView ApplicationId = u"org.example.tarnwick";

// The key that brings up the bar's find from anywhere in the session, as the user's settings
// file sets it: grabbed on the X server in an X11 session, bound through the desktop portal in
// a Wayland one. What keeps the key from the program is said in one line on standard error.
std::unique_ptr<GlobalShortcut> MakeFindShortcut();

} // namespace platform

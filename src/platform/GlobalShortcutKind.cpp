#include "platform/GlobalShortcutKind.h"

namespace platform {

GlobalShortcutKind ChooseGlobalShortcut(QStringView platformName, bool waylandSession) {
    const bool x11 = platformName == u"xcb";
    if (waylandSession)
        return x11 || platformName.startsWith(u"wayland") ? GlobalShortcutKind::Portal
                                                          : GlobalShortcutKind::None;
    return x11 ? GlobalShortcutKind::X11Grab : GlobalShortcutKind::None;
}

} // namespace platform

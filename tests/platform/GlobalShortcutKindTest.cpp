/*
 * Checks that ChooseGlobalShortcut picks from the Qt platform name and the Wayland flag. xcb
 * outside Wayland gets an X11 grab, and any Wayland session gets the portal. offscreen and minimal
 * get none either way.
 */
#include "platform/GlobalShortcutKind.h"

#include <QString>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(GlobalShortcutKind, TheSessionAndThePlatformChooseHowTheKeyIsHad) {
    struct Case {
        QStringView platform;
        bool waylandSession;
        GlobalShortcutKind kind;
    };
    // Each failure prints the platform and the flag, so the failing row can be told apart.
    for (const Case& tested : {
             Case{u"xcb", false, GlobalShortcutKind::X11Grab},
             // XWayland's root window gets no keys while a Wayland window has the focus.
             Case{u"xcb", true, GlobalShortcutKind::Portal},
             Case{u"wayland", true, GlobalShortcutKind::Portal},
             Case{u"wayland-egl", true, GlobalShortcutKind::Portal},
             Case{u"offscreen", false, GlobalShortcutKind::None},
             Case{u"offscreen", true, GlobalShortcutKind::None},
             Case{u"minimal", false, GlobalShortcutKind::None},
         })
        EXPECT_EQ(ChooseGlobalShortcut(tested.platform, tested.waylandSession), tested.kind)
            << tested.platform.toString().toStdString() << ' ' << tested.waylandSession;
}

} // namespace
} // namespace platform

// Holds a key on the X server of $DISPLAY as another program that uses the key does: grabs it on
// the root window with every lock combination, says "held" on standard output, and keeps it until
// its standard input closes. Says "taken" and ends with exit code 1 where another client holds
// the key already.
//
//     tarnwick_key_grabber Ctrl+Alt+B

#include "platform/KeyChord.h"
#include "platform/X11KeyGrab.h"

#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    const std::optional<platform::KeyChord> chord =
        argc == 2 ? platform::ParseKeyChord(QString::fromLocal8Bit(argv[1])) : std::nullopt;
    if (!chord) {
        std::fprintf(stderr, "usage: tarnwick_key_grabber KEY (such as Ctrl+Alt+B)\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "tarnwick_key_grabber: no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const platform::x11::GrabOutcome outcome =
        platform::x11::Grab(connection, root, platform::x11::KeyGrabFor(connection, *chord));
    const bool held = outcome == platform::x11::GrabOutcome::Held;
    std::printf(held ? "held\n" : "taken\n");
    std::fflush(stdout);
    if (held) {
        while (std::getchar() != EOF) {
        }
    }
    xcb_disconnect(connection);
    return held ? 0 : 1;
}

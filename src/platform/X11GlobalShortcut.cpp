#include "platform/X11GlobalShortcut.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

X11GlobalShortcut::X11GlobalShortcut(xcb_connection_t* connection, const KeyChord& key)
    : connection_(connection), grab_(x11::KeyGrabFor(connection, key)) {
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen)) {
        outcome_ = x11::Grab(connection, screen.data->root, grab_);
        if (outcome_ != x11::GrabOutcome::Held)
            break;
        roots_.push_back(screen.data->root);
    }
    if (outcome_ != x11::GrabOutcome::Held) {
        for (const xcb_window_t root : roots_)
            x11::Ungrab(connection, root, grab_);
        roots_.clear();
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcut::~X11GlobalShortcut() {
    for (const xcb_window_t root : roots_)
        x11::Ungrab(connection_, root, grab_);
}

bool X11GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (std::ranges::find(roots_, press->event) != roots_.end() &&
        grab_.Matches(press->detail, press->state)) {
        // After Qt has taken the press's time, which the window's activation then gives the
        // window manager as the time of the user's request.
        QTimer::singleShot(0, this, &GlobalShortcut::Pressed);
    }
    // Qt still sees the event: it finds no window of its own for the root window.
    return false;
}

} // namespace platform

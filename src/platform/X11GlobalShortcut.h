#pragma once

#include "platform/GlobalShortcut.h"
#include "platform/KeyChord.h"
#include "platform/X11KeyGrab.h"

#include <QAbstractNativeEventFilter>

#include <vector>

namespace platform {

// A key grabbed on the X server's root windows for as long as this lives. Its presses come with
// the program's other X events, on Qt's connection to the server.
class X11GlobalShortcut final : public GlobalShortcut, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11GlobalShortcut(xcb_connection_t* connection, const KeyChord& key);
    ~X11GlobalShortcut() override;

    // Whether the key is held, or why not.
    x11::GrabOutcome Outcome() const { return outcome_; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* connection_;
    std::vector<xcb_window_t> roots_;
    x11::KeyGrab grab_;
    x11::GrabOutcome outcome_ = x11::GrabOutcome::NoSuchKey;
};

} // namespace platform

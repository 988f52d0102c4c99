#pragma once

#include "platform/KeyChord.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace platform::x11 {

// A chord as the X server grabs it: the keycodes of its key and the modifier bits, and the bit of
// Num Lock, which the server counts as a modifier too.
struct KeyGrab {
    std::vector<xcb_keycode_t> keycodes;
    std::uint16_t modifiers = 0;
    std::uint16_t numLock = 0;

    // Whether a key event of this keycode and state is the chord, whatever locks are on.
    bool Matches(xcb_keycode_t keycode, std::uint16_t state) const;
};

// The chord on the server's keyboard, from its keyboard and modifier maps; without keycodes when
// no key of the keyboard gives the chord's key.
KeyGrab KeyGrabFor(xcb_connection_t* connection, const KeyChord& chord);

enum class GrabOutcome { Held, TakenByAnother, NoSuchKey, Refused };

// Grabs the chord on the root window, once with every combination of Caps Lock and Num Lock: the
// server matches a grab's modifiers exactly. Where one of the grabs fails, none is kept.
GrabOutcome Grab(xcb_connection_t* connection, xcb_window_t root, const KeyGrab& grab);
void Ungrab(xcb_connection_t* connection, xcb_window_t root, const KeyGrab& grab);

} // namespace platform::x11

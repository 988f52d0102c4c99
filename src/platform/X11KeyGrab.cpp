#include "platform/X11KeyGrab.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>

namespace platform::x11 {
namespace {

constexpr std::uint32_t AltKeysym = 0xffe9;
constexpr std::uint32_t SuperKeysym = 0xffeb;
constexpr std::uint32_t NumLockKeysym = 0xff7f;
// The bits that a key event's state gives for the modifiers, without the mouse buttons'.
constexpr std::uint16_t ModifierBits = 0xff;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// The keyboard as the server maps it: the keysyms of each keycode, and the keys of each modifier.
class KeyboardMap {
public:
    explicit KeyboardMap(xcb_connection_t* connection) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        firstKeycode_ = setup->min_keycode;
        // Both questions go out before the first answer is waited for: one round trip.
        const xcb_get_keyboard_mapping_cookie_t keysymsAsked =
            xcb_get_keyboard_mapping(connection, setup->min_keycode,
                                     std::uint8_t(setup->max_keycode - setup->min_keycode + 1));
        const xcb_get_modifier_mapping_cookie_t modifiersAsked =
            xcb_get_modifier_mapping(connection);
        keysyms_.reset(xcb_get_keyboard_mapping_reply(connection, keysymsAsked, nullptr));
        modifiers_.reset(xcb_get_modifier_mapping_reply(connection, modifiersAsked, nullptr));
    }

    // The keys that give `keysym` in the keyboard's first group, plain or shifted.
    std::vector<xcb_keycode_t> KeycodesOf(std::uint32_t keysym) const {
        std::vector<xcb_keycode_t> keycodes;
        if (!keysyms_)
            return keycodes;
        const int perKeycode = keysyms_->keysyms_per_keycode;
        const std::span<const xcb_keysym_t> all(
            xcb_get_keyboard_mapping_keysyms(keysyms_.get()),
            std::size_t(xcb_get_keyboard_mapping_keysyms_length(keysyms_.get())));
        const int plainAndShifted = std::min(perKeycode, 2);
        for (std::size_t index = 0; index < all.size(); ++index) {
            if (all[index] == keysym && int(index % std::size_t(perKeycode)) < plainAndShifted)
                keycodes.push_back(xcb_keycode_t(firstKeycode_ + index / std::size_t(perKeycode)));
        }
        keycodes.erase(std::unique(keycodes.begin(), keycodes.end()), keycodes.end());
        return keycodes;
    }

    // The modifier bit that a key of `keysym` sets; `otherwise` when no key of it sets one.
    std::uint16_t ModifierMaskOf(std::uint32_t keysym, std::uint16_t otherwise) const {
        if (!modifiers_)
            return otherwise;
        const std::vector<xcb_keycode_t> keys = KeycodesOf(keysym);
        const int perModifier = modifiers_->keycodes_per_modifier;
        const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers_.get());
        // Shift, Lock, Control, then Mod1 to Mod5: eight modifiers, each with its keys.
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int slot = 0; slot < perModifier; ++slot) {
                const xcb_keycode_t key = modifierKeys[modifier * perModifier + slot];
                if (key != 0 && std::ranges::find(keys, key) != keys.end())
                    return std::uint16_t(1u << modifier);
            }
        }
        return otherwise;
    }

private:
    xcb_keycode_t firstKeycode_ = 0;
    ReplyPointer<xcb_get_keyboard_mapping_reply_t> keysyms_;
    ReplyPointer<xcb_get_modifier_mapping_reply_t> modifiers_;
};

// Every combination of the locks that may be on while the chord is pressed.
std::vector<std::uint16_t> LockCombinations(const KeyGrab& grab) {
    std::vector<std::uint16_t> combinations{0, XCB_MOD_MASK_LOCK};
    if (grab.numLock != 0) {
        combinations.push_back(grab.numLock);
        combinations.push_back(std::uint16_t(grab.numLock | XCB_MOD_MASK_LOCK));
    }
    return combinations;
}

} // namespace

bool KeyGrab::Matches(xcb_keycode_t keycode, std::uint16_t state) const {
    const std::uint16_t locks = XCB_MOD_MASK_LOCK | numLock;
    return std::ranges::find(keycodes, keycode) != keycodes.end() &&
           (state & ModifierBits & ~locks) == modifiers;
}

KeyGrab KeyGrabFor(xcb_connection_t* connection, const KeyChord& chord) {
    const KeyboardMap keyboard(connection);
    KeyGrab grab;
    grab.keycodes = keyboard.KeycodesOf(chord.keysym);
    if (chord.modifiers & KeyChord::Shift)
        grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (chord.modifiers & KeyChord::Ctrl)
        grab.modifiers |= XCB_MOD_MASK_CONTROL;
    if (chord.modifiers & KeyChord::Alt)
        grab.modifiers |= keyboard.ModifierMaskOf(AltKeysym, XCB_MOD_MASK_1);
    if (chord.modifiers & KeyChord::Super)
        grab.modifiers |= keyboard.ModifierMaskOf(SuperKeysym, XCB_MOD_MASK_4);
    grab.numLock = keyboard.ModifierMaskOf(NumLockKeysym, 0);
    return grab;
}

GrabOutcome Grab(xcb_connection_t* connection, xcb_window_t root, const KeyGrab& grab) {
    if (grab.keycodes.empty())
        return GrabOutcome::NoSuchKey;
    // The presses come for the root window also while a window of the program has the focus,
    // where Qt would take them as a key typed into that window.
    const std::uint8_t ownerEvents = 0;
    std::vector<xcb_void_cookie_t> grabs;
    for (const xcb_keycode_t keycode : grab.keycodes) {
        for (const std::uint16_t locks : LockCombinations(grab))
            grabs.push_back(xcb_grab_key_checked(connection, ownerEvents, root,
                                                 grab.modifiers | locks, keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    // The first check waits for the server to have done every grab; the others wait no more.
    GrabOutcome outcome = GrabOutcome::Held;
    for (const xcb_void_cookie_t sent : grabs) {
        const ReplyPointer<xcb_generic_error_t> error(xcb_request_check(connection, sent));
        if (error && outcome == GrabOutcome::Held)
            outcome = error->error_code == XCB_ACCESS ? GrabOutcome::TakenByAnother
                                                      : GrabOutcome::Refused;
    }
    if (outcome != GrabOutcome::Held)
        Ungrab(connection, root, grab);
    return outcome;
}

void Ungrab(xcb_connection_t* connection, xcb_window_t root, const KeyGrab& grab) {
    for (const xcb_keycode_t keycode : grab.keycodes) {
        for (const std::uint16_t locks : LockCombinations(grab))
            xcb_ungrab_key(connection, keycode, root, grab.modifiers | locks);
    }
    xcb_flush(connection);
}

} // namespace platform::x11

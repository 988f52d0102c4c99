#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace platform {

// A key with the modifiers held with it, as the user writes it in the settings ("Ctrl+Alt+B").
// The key is held as the X keysym that names it: the X server grabs keys by it, and the desktop
// portal takes keys by its name.
struct KeyChord {
    enum Modifier : std::uint8_t { Shift = 1, Ctrl = 2, Alt = 4, Super = 8 };

    std::uint8_t modifiers = 0;
    std::uint32_t keysym = 0;
    // The key as the settings write it: "B", "F12", "Space".
    QString keyName;
    // The key as the freedesktop shortcuts name it: "B", "F12", "space".
    QString portalKeyName;

    // "Ctrl+Alt+B", for the user.
    QString Text() const;
    // "CTRL+ALT+B", the trigger that the desktop portal is asked for.
    QString PortalTrigger() const;

    bool operator==(const KeyChord&) const = default;
};

// The chord that `text` writes: modifiers named Ctrl (or Control), Alt, Shift and Super (or Meta,
// Win), then one key, joined by "+", in any case. Nothing when it is not such a chord.
std::optional<KeyChord> ParseKeyChord(QStringView text);

} // namespace platform

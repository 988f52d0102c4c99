#pragma once

#include "platform/KeyChord.h"

#include <QString>

#include <optional>

namespace platform {

// The key that brings up the bar's find from anywhere in the session, unless the user's settings
// file says otherwise.
inline constexpr QStringView DefaultFindKey = u"Ctrl+Alt+B";

struct FindKeySetting {
    // Nothing where the user turned the key off, with an empty value or "none", or wrote what
    // is no key.
    std::optional<KeyChord> key;
    // What is wrong with the written value, for the user; empty when nothing is.
    QString problem;
};

// The user's settings file of the program: $XDG_CONFIG_HOME/tarnwick/tarnwick.conf.
QString SettingsFilePath();

// The find key as `find-shortcut` gives it in the settings file; the default key where the file
// or the setting is missing.
FindKeySetting ReadFindKeySetting(const QString& settingsFile);

} // namespace platform

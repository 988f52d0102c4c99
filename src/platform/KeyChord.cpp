#include "platform/KeyChord.h"

#include <QList>

#include <array>

namespace platform {
namespace {

struct ModifierName {
    QStringView name;
    KeyChord::Modifier modifier;
};

constexpr std::array ModifierNames{
    ModifierName{u"Ctrl", KeyChord::Ctrl},   ModifierName{u"Control", KeyChord::Ctrl},
    ModifierName{u"Alt", KeyChord::Alt},     ModifierName{u"Shift", KeyChord::Shift},
    ModifierName{u"Super", KeyChord::Super}, ModifierName{u"Meta", KeyChord::Super},
    ModifierName{u"Win", KeyChord::Super},
};

// The keys that have a name rather than a character. The first name is the one that Qt's own
// shortcuts show, the second one the long form; the last column is the keysym's name.
struct NamedKey {
    QStringView name;
    QStringView longName;
    std::uint32_t keysym;
    QStringView portalName;
};

constexpr std::array NamedKeys{
    NamedKey{u"Space", u"Space", 0x0020, u"space"},
    NamedKey{u"Tab", u"Tab", 0xff09, u"Tab"},
    NamedKey{u"Return", u"Enter", 0xff0d, u"Return"},
    NamedKey{u"Esc", u"Escape", 0xff1b, u"Escape"},
    NamedKey{u"Backspace", u"Backspace", 0xff08, u"BackSpace"},
    NamedKey{u"Ins", u"Insert", 0xff63, u"Insert"},
    NamedKey{u"Del", u"Delete", 0xffff, u"Delete"},
    NamedKey{u"Home", u"Home", 0xff50, u"Home"},
    NamedKey{u"End", u"End", 0xff57, u"End"},
    NamedKey{u"PgUp", u"PageUp", 0xff55, u"Page_Up"},
    NamedKey{u"PgDown", u"PageDown", 0xff56, u"Page_Down"},
    NamedKey{u"Left", u"Left", 0xff51, u"Left"},
    NamedKey{u"Up", u"Up", 0xff52, u"Up"},
    NamedKey{u"Right", u"Right", 0xff53, u"Right"},
    NamedKey{u"Down", u"Down", 0xff54, u"Down"},
    NamedKey{u"Print", u"Print", 0xff61, u"Print"},
    NamedKey{u"Pause", u"Pause", 0xff13, u"Pause"},
};

// The keysyms' names of the ASCII punctuation, from "!" on, for the portal's trigger.
constexpr std::array<QStringView, 32> PunctuationNames{
    u"exclam",       u"quotedbl",    u"numbersign", u"dollar",   u"percent",     u"ampersand",
    u"apostrophe",   u"parenleft",   u"parenright", u"asterisk", u"plus",        u"comma",
    u"minus",        u"period",      u"slash",      u"colon",    u"semicolon",   u"less",
    u"equal",        u"greater",     u"question",   u"at",       u"bracketleft", u"backslash",
    u"bracketright", u"asciicircum", u"underscore", u"grave",    u"braceleft",   u"bar",
    u"braceright",   u"asciitilde",
};

constexpr std::uint32_t F1Keysym = 0xffbe;
constexpr int FunctionKeys = 35;
// Keysyms of characters beyond Latin-1 are the code point with this bit.
constexpr std::uint32_t UnicodeKeysym = 0x01000000;

bool SameName(QStringView written, QStringView name) {
    return written.compare(name, Qt::CaseInsensitive) == 0;
}

QString PortalNameOf(char32_t character, const QString& keyName) {
    if (character >= U'!' && character <= U'~' && !QChar::isLetterOrNumber(character))
        return PunctuationNames[character - U'!'].toString();
    return keyName;
}

std::optional<KeyChord> CharacterKey(QStringView written) {
    const QList<uint> characters = written.toUcs4();
    if (characters.size() != 1 || !QChar::isPrint(characters[0]) || QChar::isSpace(characters[0]))
        return std::nullopt;
    // A letter's key is the keysym of its small letter, which the keyboard gives unshifted.
    const char32_t character = QChar::toLower(characters[0]);
    KeyChord chord;
    chord.keysym = character < 0x100 ? character : (UnicodeKeysym | character);
    chord.keyName = QString::fromUcs4(&character, 1).toUpper();
    chord.portalKeyName = PortalNameOf(character, chord.keyName);
    return chord;
}

std::optional<KeyChord> KeyNamed(QStringView written) {
    for (const NamedKey& key : NamedKeys) {
        if (SameName(written, key.name) || SameName(written, key.longName))
            return KeyChord{0, key.keysym, key.name.toString(), key.portalName.toString()};
    }
    if (written.size() >= 2 && (written[0] == u'F' || written[0] == u'f')) {
        bool isNumber = false;
        const int number = written.mid(1).toInt(&isNumber);
        if (isNumber && number >= 1 && number <= FunctionKeys && written[1] != u'0') {
            const QString name = u'F' + QString::number(number);
            return KeyChord{0, F1Keysym + std::uint32_t(number - 1), name, name};
        }
    }
    return CharacterKey(written);
}

std::optional<KeyChord::Modifier> ModifierNamed(QStringView written) {
    for (const ModifierName& modifier : ModifierNames) {
        if (SameName(written, modifier.name))
            return modifier.modifier;
    }
    return std::nullopt;
}

} // namespace

QString KeyChord::Text() const {
    QString text;
    if (modifiers & Ctrl)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Alt)
        text += QStringLiteral("Alt+");
    if (modifiers & Shift)
        text += QStringLiteral("Shift+");
    if (modifiers & Super)
        text += QStringLiteral("Super+");
    return text + keyName;
}

QString KeyChord::PortalTrigger() const {
    QString trigger;
    if (modifiers & Ctrl)
        trigger += QStringLiteral("CTRL+");
    if (modifiers & Alt)
        trigger += QStringLiteral("ALT+");
    if (modifiers & Shift)
        trigger += QStringLiteral("SHIFT+");
    if (modifiers & Super)
        trigger += QStringLiteral("LOGO+");
    return trigger + portalKeyName;
}

std::optional<KeyChord> ParseKeyChord(QStringView text) {
    text = text.trimmed();
    // The plus key ends the chord with a second "+": "Ctrl++".
    const bool plusKey = text.endsWith(u'+');
    const qsizetype keyStart = plusKey ? text.size() - 1 : text.lastIndexOf(u'+') + 1;
    const QStringView modifierNames = text.left(keyStart);
    std::optional<KeyChord> chord = KeyNamed(text.mid(keyStart).trimmed());
    if (!chord)
        return std::nullopt;
    if (modifierNames.isEmpty())
        return chord;
    if (!modifierNames.endsWith(u'+'))
        return std::nullopt;
    for (const QStringView name : modifierNames.chopped(1).split(u'+')) {
        const std::optional<KeyChord::Modifier> modifier = ModifierNamed(name.trimmed());
        if (!modifier || (chord->modifiers & *modifier))
            return std::nullopt;
        chord->modifiers |= *modifier;
    }
    return chord;
}

} // namespace platform

/*
 * Checks ParseKeyChord. Texts in any case, with spaces, long names or modifiers in any order parse
 * to a chord. Its Text puts modifiers as Ctrl, Alt, Shift, Super. The chord also carries a keysym
 * and the portal's trigger spelling. Malformed texts give no chord.
 */
#include "platform/KeyChord.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {
namespace {

using support::S;

// Input text, then the chord's expected Text, keysym and portal trigger.
struct Written {
    const char* name;
    const char* text;
    const char* chord;
    std::uint32_t keysym;
    const char* portalTrigger;
};

void PrintTo(const Written& tested, std::ostream* out) {
    *out << tested.name;
}

class KeyChordCases : public ::testing::TestWithParam<Written> {};

TEST_P(KeyChordCases, ReadsTheKeyAndItsModifiers) {
    const Written& tested = GetParam();
    const std::optional<KeyChord> chord = ParseKeyChord(S(tested.text));
    ASSERT_TRUE(chord) << tested.text;
    EXPECT_EQ(chord->Text(), S(tested.chord));
    EXPECT_EQ(chord->keysym, tested.keysym);
    EXPECT_EQ(chord->PortalTrigger(), S(tested.portalTrigger));
}

// Traced: "Shift+Alt+Ctrl+Return" shows as "Ctrl+Alt+Shift+Return". Meta shows as Super in Text
// and LOGO in the trigger. PageDown shows as PgDown but Page_Down in the trigger. "+" and "," are
// named plus and comma in the trigger only. Letters show upper case in both.
INSTANTIATE_TEST_SUITE_P(
    Chords, KeyChordCases,
    ::testing::Values(
        Written{"TheDefault", "Ctrl+Alt+B", "Ctrl+Alt+B", 0x62, "CTRL+ALT+B"},
        Written{"AnyCase", "ctrl+ALT+b", "Ctrl+Alt+B", 0x62, "CTRL+ALT+B"},
        Written{"SpacesAndLongNames", " Control + Alt + k ", "Ctrl+Alt+K", 0x6b, "CTRL+ALT+K"},
        Written{"ModifiersInAnyOrder", "Shift+Alt+Ctrl+Return", "Ctrl+Alt+Shift+Return", 0xff0d,
                "CTRL+ALT+SHIFT+Return"},
        Written{"EnterIsReturn", "Ctrl+Enter", "Ctrl+Return", 0xff0d, "CTRL+Return"},
        Written{"SuperWithAFunctionKey", "Meta+F12", "Super+F12", 0xffc9, "LOGO+F12"},
        Written{"AFunctionKeyAlone", "F1", "F1", 0xffbe, "F1"},
        Written{"Space", "Super+space", "Super+Space", 0x20, "LOGO+space"},
        Written{"PageDownsLongName", "Ctrl+Alt+PageDown", "Ctrl+Alt+PgDown", 0xff56,
                "CTRL+ALT+Page_Down"},
        Written{"ThePlusKey", "Ctrl++", "Ctrl++", 0x2b, "CTRL+plus"},
        Written{"Punctuation", "Ctrl+Alt+,", "Ctrl+Alt+,", 0x2c, "CTRL+ALT+comma"},
        Written{"ALatinLetterBeyondAscii", "Ctrl+Alt+Ä", "Ctrl+Alt+Ä", 0xe4, "CTRL+ALT+Ä"},
        Written{"ALetterBeyondLatin1", "Ctrl+Alt+ж", "Ctrl+Alt+Ж", 0x01000436, "CTRL+ALT+Ж"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Refused texts include a bare or trailing "+", an unknown key or modifier, and a modifier given
// twice. Super with Win, F0, F36, a zero-padded F01, "Ctrl++B" and a tab as the key are refused
// too.
TEST(KeyChord, WhatIsNoChordIsRefused) {
    for (const char* text :
         {"", "+Ctrl", "Ctrl+Alt+", "Ctrl+Alt+Bee", "Hyper+B", "Ctrl+Ctrl+B", "Ctrl+Super+Win+B",
          "F0", "F36", "F01", "Ctrl+Alt+B+", "Ctrl++B", "Ctrl+Alt+\t"})
        EXPECT_FALSE(ParseKeyChord(S(text))) << '"' << text << '"';
}

} // namespace
} // namespace platform

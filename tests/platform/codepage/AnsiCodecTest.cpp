#include "platform/codepage/AnsiCodec.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiCodec, EveryByteValueSurvivesDecodingAndEncoding) {
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(static_cast<char>(value));

    const QString text = platform::FromAnsi(everyByte);

    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(platform::ToAnsi(text), everyByte);
    QByteArray scrambled = everyByte;
    for (char& byte : scrambled)
        byte = static_cast<char>(byte ^ 0x5A);
    EXPECT_EQ(platform::ToAnsi(text, 0x5A), scrambled);
}

// Scrambled bytes decode as their plain bytes do, every byte value with every mask.
TEST(AnsiCodec, MaskedBytesDecodeAsTheirPlainBytes) {
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(static_cast<char>(value));
    const QString plain = platform::FromAnsi(everyByte);
    for (int mask = 1; mask < 256; ++mask) {
        QByteArray scrambled = everyByte;
        for (char& byte : scrambled)
            byte = static_cast<char>(byte ^ mask);
        ASSERT_EQ(platform::FromAnsi(scrambled, static_cast<char>(mask)), plain) << mask;
    }
}

struct Mapping {
    char16_t character;
    unsigned char byte;
};

TEST(AnsiCodec, CharactersOfTheUpperHalfMapToTheirCodePageBytes) {
    const Mapping mappings[] = {
        {0x20AC, 0x80}, {0x2026, 0x85}, {0x0160, 0x8A}, {0x201C, 0x93}, {0x2122, 0x99},
        {0x0178, 0x9F}, {0x00A0, 0xA0}, {0x00E9, 0xE9}, {0x00FF, 0xFF}, {0x0081, 0x81},
    };
    for (const Mapping& mapping : mappings) {
        const QString text(QChar(mapping.character));
        EXPECT_EQ(platform::ToAnsi(text), QByteArray(1, static_cast<char>(mapping.byte)))
            << int(mapping.character);
        EXPECT_EQ(platform::FromAnsi(QByteArray(1, static_cast<char>(mapping.byte))), text);
    }
}

// A text with a character that the code page can't hold gives no bytes at all, not a "?" in
// its place, which would be a change of the text that its writer could not see.
TEST(AnsiCodec, ATextWithACharacterOutsideTheCodePageGivesNoBytes) {
    const QString outside[] = {
        QStringLiteral("a\u0416b"),          // a Cyrillic letter
        QStringLiteral("\u4E2D"),            // a CJK character
        QStringLiteral("a") + QChar(0xD800), // a lone surrogate
        QString::fromUcs4(U"x\U0001F600"),   // a character outside the basic plane
        QStringLiteral("?\u0416"),           // after a question mark of its own
    };
    for (const QString& text : outside)
        EXPECT_EQ(platform::ToAnsi(text), std::nullopt) << text.toStdString();
    EXPECT_EQ(platform::ToAnsi(u"what?"), QByteArray("what?"));
}

} // namespace

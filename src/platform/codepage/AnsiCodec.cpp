#include "platform/codepage/AnsiCodec.h"

#include <QList>
#include <array>

namespace platform {
namespace {

// Bytes 0x80 to 0x9F. The five bytes that Windows-1252 leaves undefined map to the C1 control
// characters of the same value, as the system's own conversion does.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t CharacterOfByte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControlRange[byte - 0x80];
    return byte;
}

char ByteOfCharacter(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<char>(character);
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == character)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

// Every list file is written through here: the bytes go straight into their place, scrambled
// as they are made, in one pass over the text.
std::optional<QByteArray> ToAnsi(QStringView text, char mask) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar unit : text) {
        const char byte = unit.isSurrogate() ? '?' : ByteOfCharacter(unit.unicode());
        if (byte == '?' && unit != u'?')
            return std::nullopt;
        *out++ = static_cast<char>(byte ^ mask);
    }
    return bytes;
}

QString FromAnsi(QByteArrayView bytes, char mask) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes)
        *out++ = QChar(CharacterOfByte(static_cast<unsigned char>(byte ^ mask)));
    return text;
}

} // namespace platform

#include "store/ListTextCodec.h"

#include "platform/codepage/AnsiCodec.h"
#include "store/ListFile.h"

#include <QStringDecoder>
#include <optional>
#include <utility>

namespace store {
namespace {

unsigned char Plain(char scrambled) {
    return static_cast<unsigned char>(scrambled ^ ListFileScrambleKey);
}

// The length of the UTF-8 sequence that `lead` begins and the least code point it may encode
// (shorter forms of a character are not UTF-8); 0 for a byte that begins none.
struct SequenceStart {
    int length;
    char32_t least;
};
SequenceStart StartOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, 0x800};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, 0x10000};
    return {0, 0};
}

} // namespace

ListEncoding EncodingOfScrambled(QByteArrayView scrambled) {
    bool beyondAscii = false;
    for (qsizetype at = 0; at < scrambled.size();) {
        const unsigned char lead = Plain(scrambled[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        beyondAscii = true;
        const SequenceStart start = StartOf(lead);
        if (start.length == 0 || at + start.length > scrambled.size())
            return ListEncoding::Ansi;
        char32_t code = lead & (0x7F >> start.length);
        for (int next = 1; next < start.length; ++next) {
            const unsigned char byte = Plain(scrambled[at + next]);
            if ((byte & 0xC0) != 0x80)
                return ListEncoding::Ansi;
            code = (code << 6) | (byte & 0x3F);
        }
        if (code < start.least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return ListEncoding::Ansi;
        at += start.length;
    }
    return beyondAscii ? ListEncoding::Utf8 : ListEncoding::Ansi;
}

// Decoded as it is unscrambled: a list's text is made once, with no plain copy of its bytes in
// the code page's case.
QString DecodeScrambled(QByteArrayView scrambled, ListEncoding encoding) {
    if (encoding == ListEncoding::Utf8) {
        QByteArray plain(scrambled.size(), Qt::Uninitialized);
        char* out = plain.data();
        for (const char byte : scrambled)
            *out++ = static_cast<char>(Plain(byte));
        return QString::fromUtf8(plain);
    }
    return platform::FromAnsi(scrambled, ListFileScrambleKey);
}

QByteArray EncodeScrambled(QStringView text) {
    // Bytes of the code page that read as UTF-8 would be read back as other text.
    if (std::optional<QByteArray> bytes = platform::ToAnsi(text, ListFileScrambleKey);
        bytes && EncodingOfScrambled(*bytes) == ListEncoding::Ansi)
        return *std::move(bytes);
    QByteArray bytes = text.toUtf8();
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ ListFileScrambleKey);
    return bytes;
}

} // namespace store

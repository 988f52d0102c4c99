#include "store/HtmlText.h"

#include <algorithm>

namespace store {
namespace {

bool IsHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The characters of the named references that bookmarks files use; a file may use others, which
// then stay as written.
std::optional<char16_t> NamedCharacter(QStringView name) {
    static const std::pair<const char16_t*, char16_t> known[] = {
        {u"amp", u'&'},  {u"lt", u'<'},    {u"gt", u'>'},
        {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00A0'},
    };
    for (const auto& [each, character] : known) {
        if (name == QStringView(each))
            return character;
    }
    return std::nullopt;
}

// A numeric reference's code point; one that no character may have becomes the replacement
// character, as in browsers. Nothing when the digits are no number.
std::optional<char32_t> NumericCharacter(QStringView digits, int base) {
    const auto isDigit = [base](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') ||
               (base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
    };
    bool ok = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), isDigit);
    const uint value = ok ? digits.toUInt(&ok, base) : 0;
    if (!ok)
        return std::nullopt;
    const bool valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    return valid ? static_cast<char32_t>(value) : U'\uFFFD';
}

// The characters that the reference at `at` (an ampersand) stands for, and its length; nothing
// when it is not a complete reference.
std::optional<std::pair<QString, qsizetype>> Reference(QStringView text, qsizetype at) {
    // The longest reference that is worth reading: "&#x10FFFF;" and the named ones are shorter.
    constexpr qsizetype longest = 12;
    const qsizetype end = text.indexOf(u';', at + 1);
    if (end < 0 || end - at > longest)
        return std::nullopt;
    const QStringView body = text.sliced(at + 1, end - at - 1);
    const qsizetype length = end - at + 1;
    if (body.startsWith(u'#')) {
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const QStringView digits = body.sliced(hex ? 2 : 1);
        const std::optional<char32_t> character = NumericCharacter(digits, hex ? 16 : 10);
        if (!character)
            return std::nullopt;
        return std::pair{QString::fromUcs4(&*character, 1), length};
    }
    if (const std::optional<char16_t> character = NamedCharacter(body))
        return std::pair{QString(QChar(*character)), length};
    return std::nullopt;
}

} // namespace

QString DecodeCharacterReferences(QStringView text) {
    qsizetype at = text.indexOf(u'&');
    if (at < 0)
        return text.toString();
    QString decoded;
    decoded.reserve(text.size());
    qsizetype done = 0;
    while (at >= 0) {
        if (const auto reference = Reference(text, at)) {
            decoded += text.sliced(done, at - done);
            decoded += reference->first;
            done = at + reference->second;
            at = text.indexOf(u'&', done);
        } else {
            at = text.indexOf(u'&', at + 1);
        }
    }
    decoded += text.sliced(done);
    return decoded;
}

// Written straight into its place: the text never grows, as each space put in stands for at least
// one white-space character taken out.
QString CollapseWhiteSpace(QStringView text) {
    QString collapsed(text.size(), Qt::Uninitialized);
    QChar* const begin = collapsed.data();
    QChar* out = begin;
    bool spaceBefore = false;
    for (const QChar c : text) {
        if (IsHtmlSpace(c)) {
            spaceBefore = out != begin;
            continue;
        }
        if (spaceBefore)
            *out++ = u' ';
        spaceBefore = false;
        *out++ = c;
    }
    collapsed.truncate(out - begin);
    return collapsed;
}

// The runs between the characters to escape are appended whole.
void AppendEscapedHtml(QString& to, QStringView text) {
    qsizetype done = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        QStringView reference;
        switch (text[at].unicode()) {
        case u'&':
            reference = u"&amp;";
            break;
        case u'<':
            reference = u"&lt;";
            break;
        case u'>':
            reference = u"&gt;";
            break;
        case u'"':
            reference = u"&quot;";
            break;
        default:
            continue;
        }
        to.append(text.sliced(done, at - done)).append(reference);
        done = at + 1;
    }
    to.append(text.sliced(done));
}

std::optional<QString> AttributeValue(QStringView attributes, QStringView name) {
    qsizetype at = 0;
    const qsizetype size = attributes.size();
    const auto skipSpaces = [&] {
        while (at < size && IsHtmlSpace(attributes[at]))
            ++at;
    };
    while (true) {
        skipSpaces();
        if (at >= size)
            return std::nullopt;
        const qsizetype nameStart = at;
        while (at < size && !IsHtmlSpace(attributes[at]) && attributes[at] != u'=')
            ++at;
        // A stray character that can't start a name is passed over.
        if (at == nameStart) {
            ++at;
            continue;
        }
        const QStringView found = attributes.sliced(nameStart, at - nameStart);
        skipSpaces();
        QStringView value;
        if (at < size && attributes[at] == u'=') {
            ++at;
            skipSpaces();
            const QChar quote = at < size ? attributes[at] : QChar();
            if (quote == u'"' || quote == u'\'') {
                const qsizetype close = attributes.indexOf(quote, at + 1);
                const qsizetype end = close < 0 ? size : close;
                value = attributes.sliced(at + 1, end - at - 1);
                at = close < 0 ? size : close + 1;
            } else {
                const qsizetype valueStart = at;
                while (at < size && !IsHtmlSpace(attributes[at]))
                    ++at;
                value = attributes.sliced(valueStart, at - valueStart);
            }
        }
        if (found.compare(name, Qt::CaseInsensitive) == 0)
            return DecodeCharacterReferences(value);
    }
}

} // namespace store

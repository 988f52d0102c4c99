#include "store/BookmarkText.h"

#include "store/Keys.h"

#include <algorithm>

namespace store {
namespace {

bool IsNotText(QChar character) {
    // Nearly every character of a list is Latin-1, whose control characters are known; asking
    // the Unicode tables for each would be most of a full list's load.
    const char16_t code = character.unicode();
    if (code < 0x100)
        return code < 0x20 || (code >= 0x7F && code <= 0x9F);
    switch (character.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The part of the text between the space characters at its ends, as [start, end).
std::pair<qsizetype, qsizetype> WithoutEndSpaces(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return {start, end};
}

} // namespace

QString TrimSpaces(QStringView text) {
    const auto [start, end] = WithoutEndSpaces(text);
    return text.mid(start, end - start).toString();
}

// QString::mid gives back the string itself, shared, when nothing is cut off.
QString TrimSpaces(const QString& text) {
    const auto [start, end] = WithoutEndSpaces(text);
    return text.mid(start, end - start);
}

QString UrlText(QStringView websiteName, QStringView address) {
    QString text;
    text.reserve(websiteName.size() + 1 + address.size());
    return text.append(websiteName).append(u' ').append(address);
}

QStringView WebsiteNameOf(QStringView urlText) {
    const qsizetype space = urlText.indexOf(u' ');
    return space < 0 ? urlText : urlText.first(space);
}

QStringView AddressOf(QStringView urlText) {
    const QStringView rest = AfterWebsiteName(urlText);
    const qsizetype end = rest.indexOf(u' ');
    return end < 0 ? rest : rest.first(end);
}

QStringView AfterWebsiteName(QStringView urlText) {
    const qsizetype space = urlText.indexOf(u' ');
    return space < 0 ? QStringView() : urlText.sliced(space + 1);
}

QString WithoutSpaces(QString text) {
    return text.remove(u' ');
}

QString WithoutTrailingSpaces(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

bool FitsOneLine(QStringView text) {
    return std::none_of(text.cbegin(), text.cend(), IsNotText) && IndexOfSeparator(text) < 0;
}

QString OneLineText(const QString& text) {
    if (FitsOneLine(text))
        return text;
    QString kept = text;
    kept.removeIf(IsNotText);
    // Taking a separator out can join the characters around it into another one.
    while (kept.contains(EntrySeparator))
        kept.remove(EntrySeparator);
    return kept;
}

} // namespace store

#include "store/Keys.h"

namespace store {

QString TwoDigit(int number) {
    // Every key is made with this, thousands at a time when the tree is rebuilt: the numbers
    // that keys and dates use get their two digits directly.
    if (number >= 0 && number <= 99) {
        const QChar digits[] = {QChar(u'0' + number / 10), QChar(u'0' + number % 10)};
        return QString(digits, 2);
    }
    return QString(u'0' + QString::number(number)).right(2);
}

QString GroupKey(int groupNumber) {
    return GroupKeyPrefix + TwoDigit(groupNumber);
}

QString UrlKey(const QString& groupKey, int urlNumber) {
    return groupKey + u' ' + TwoDigit(urlNumber);
}

bool IsUrlKey(QStringView key) {
    return key.contains(u' ');
}

QString GroupPart(const QString& key) {
    const qsizetype space = key.indexOf(u' ');
    return space < 0 ? key : key.left(space);
}

QString EntryLine(const QString& key, const QString& text) {
    return key + EntrySeparator + text;
}

qsizetype IndexOfSeparator(QStringView text, qsizetype from) {
    for (qsizetype at = text.indexOf(u'\\', from); at >= 0; at = text.indexOf(u'\\', at + 1)) {
        if (text.sliced(at).startsWith(EntrySeparator))
            return at;
    }
    return -1;
}

std::optional<EntryFields> FindEntryFields(QStringView line) {
    const qsizetype first = IndexOfSeparator(line);
    if (first < 0)
        return std::nullopt;
    const qsizetype textStart = first + EntrySeparator.size();
    const qsizetype second = IndexOfSeparator(line, textStart);
    if (second < 0)
        return EntryFields{first, line.sliced(textStart)};
    // A text cut at a second separator loses its end spaces, as the whole line does: the next
    // start would not find them in the saved line either.
    QStringView text = line.sliced(textStart, second - textStart);
    while (text.endsWith(u' '))
        text.chop(1);
    return EntryFields{first, text};
}

namespace {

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

} // namespace store

#include "store/Keys.h"

#include <array>

namespace store {

QString TwoDigit(int number) {
    // The numbers that keys and dates use get their two digits directly.
    if (number >= 0 && number <= 99) {
        const QChar digits[] = {QChar(u'0' + number / 10), QChar(u'0' + number % 10)};
        return QString(digits, 2);
    }
    return QString(u'0' + QString::number(number)).right(2);
}

namespace {

bool IsDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

int TwoDigitsAt(QStringView key, qsizetype at) {
    return (key[at].unicode() - u'0') * 10 + (key[at + 1].unicode() - u'0');
}

constexpr qsizetype GroupKeyLength = 4;
constexpr qsizetype UrlKeyLength = 7;

// Every key of the program's own form, "ZU00 00" to "ZU99 99", seven characters each; a group's
// key is the first four of the key of its URL 00. Keys are handed out as views of this table, so
// that a key that is asked for allocates nothing.
constexpr int KeyNumberCount = MaxNumber + 1;
constexpr auto KeyTable = [] {
    std::array<char16_t, KeyNumberCount * KeyNumberCount * UrlKeyLength> table{};
    for (int group = 0; group < KeyNumberCount; ++group) {
        for (int url = 0; url < KeyNumberCount; ++url) {
            const std::size_t at = (group * KeyNumberCount + url) * UrlKeyLength;
            table[at] = u'Z';
            table[at + 1] = u'U';
            table[at + 2] = static_cast<char16_t>(u'0' + group / 10);
            table[at + 3] = static_cast<char16_t>(u'0' + group % 10);
            table[at + 4] = u' ';
            table[at + 5] = static_cast<char16_t>(u'0' + url / 10);
            table[at + 6] = static_cast<char16_t>(u'0' + url % 10);
        }
    }
    return table;
}();

} // namespace

std::optional<KeyNumbers> NumbersOfKey(QStringView key) {
    if ((key.size() != GroupKeyLength && key.size() != UrlKeyLength) || !key.startsWith(u"ZU") ||
        !IsDigit(key[2]) || !IsDigit(key[3]))
        return std::nullopt;
    const int group = TwoDigitsAt(key, 2);
    if (key.size() == GroupKeyLength)
        return KeyNumbers{group, NoUrl};
    if (key[4] != u' ' || !IsDigit(key[5]) || !IsDigit(key[6]))
        return std::nullopt;
    return KeyNumbers{group, TwoDigitsAt(key, 5)};
}

QString KeyOfNumbers(KeyNumbers numbers) {
    const int url = numbers.url == NoUrl ? 0 : numbers.url;
    const auto* key = reinterpret_cast<const QChar*>(KeyTable.data()) +
                      (numbers.group * KeyNumberCount + url) * UrlKeyLength;
    return QString::fromRawData(key, numbers.url == NoUrl ? GroupKeyLength : UrlKeyLength);
}

QString GroupKey(int groupNumber) {
    if (groupNumber >= 0 && groupNumber <= MaxNumber)
        return KeyOfNumbers({groupNumber, NoUrl});
    return GroupKeyPrefix + TwoDigit(groupNumber);
}

QString UrlKey(const QString& groupKey, int urlNumber) {
    const std::optional<KeyNumbers> group = NumbersOfKey(groupKey);
    if (group && group->url == NoUrl && urlNumber >= 0 && urlNumber <= MaxNumber)
        return KeyOfNumbers({group->group, urlNumber});
    return groupKey + u' ' + TwoDigit(urlNumber);
}

bool IsUrlKey(QStringView key) {
    return key.contains(u' ');
}

QString GroupPart(const QString& key) {
    const qsizetype space = key.indexOf(u' ');
    return space < 0 ? key : key.left(space);
}

QStringView GroupPart(QStringView key) {
    const qsizetype space = key.indexOf(u' ');
    return space < 0 ? key : key.first(space);
}

QString EntryLine(const QString& key, const QString& text) {
    QString line;
    AppendEntryLine(line, key, text);
    return line;
}

void AppendEntryLine(QString& to, QStringView key, QStringView text) {
    to.append(key).append(EntrySeparator).append(text);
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

} // namespace store

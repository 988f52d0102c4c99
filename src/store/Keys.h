#pragma once

#include <QString>
#include <optional>

// The key and text forms of the bookmark tree's nodes. A group's key is "ZU" and its number in
// two digits ("ZU01"); a URL's key is its group's key, a space and its number in the group
// ("ZU01 02"). A node is written to a file as an entry line: key, separator, text.
namespace store {

inline const QString EntrySeparator = QStringLiteral("\\*\\");
inline const QString GroupKeyPrefix = QStringLiteral("ZU");
// The key scheme has room for 99 groups, and for 99 URLs in each group.
inline constexpr int MaxNumber = 99;

// "0" followed by the number's digits, of which the last two remain: 1 gives 01, 12 gives 12.
QString TwoDigit(int number);
QString GroupKey(int groupNumber);
QString UrlKey(const QString& groupKey, int urlNumber);
// The numbers of a key of the program's own form: "ZU07" is group 7 and no URL (NoUrl),
// "ZU07 12" is URL 12 of group 7. Other keys have none.
inline constexpr int NoUrl = -1;
struct KeyNumbers {
    int group;
    int url;
};
std::optional<KeyNumbers> NumbersOfKey(QStringView key);
// The key of those numbers, each 0 to 99, made without an allocation.
QString KeyOfNumbers(KeyNumbers numbers);
// A key that contains a space is a URL key.
bool IsUrlKey(QStringView key);
// The text before the first space of a key: a URL's group key. A key without a space is
// returned whole.
QString GroupPart(const QString& key);
QStringView GroupPart(QStringView key);

QString EntryLine(const QString& key, const QString& text);
// Appends the entry line of the key and text, so that a whole list is written into one string.
void AppendEntryLine(QString& to, QStringView key, QStringView text);
// Where the first separator at or after `from` begins, or -1. Quicker than a search for the
// whole separator: most texts hold no backslash at all.
qsizetype IndexOfSeparator(QStringView text, qsizetype from = 0);

// The first two fields of a line split at every separator: the length of the key, which begins
// the line, and a view of the text. A line without a separator gives none. Whatever follows a
// second separator is dropped.
struct EntryFields {
    qsizetype keyLength;
    QStringView text;
};
std::optional<EntryFields> FindEntryFields(QStringView line);

} // namespace store

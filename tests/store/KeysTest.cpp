/*
 * Tests the key scheme of list entries. A group key is "ZU" plus two digits, a URL key adds a
 * space and two more digits, and an entry line is a key, the separator, then text. The tests first
 * cover the digit helper and the key builders and parsers. They then check, for every pair of
 * numbers, that building and parsing agree. Last, they test the line splitter, and the separator
 * search against QString::indexOf.
 */
#include "store/Keys.h"
#include "support/Printing.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

// TwoDigit keeps the number modulo 100 with a leading zero, so 100 gives "00" and 101 gives "01".
TEST(Keys, TwoDigitFormKeepsTheLastTwoDigits) {
    const std::pair<int, const char*> cases[] = {
        {1, "01"}, {9, "09"}, {10, "10"}, {12, "12"}, {99, "99"}, {100, "00"}, {101, "01"},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(store::TwoDigit(number), QLatin1String(expected)) << number;
}

// GroupPart returns the text before the first space, or the whole key when it has none: "a b c"
// gives "a".
TEST(Keys, KindAndGroupPartComeFromTheKey) {
    EXPECT_EQ(store::GroupKey(7), QStringLiteral("ZU07"));
    EXPECT_EQ(store::UrlKey(QStringLiteral("ZU07"), 12), QStringLiteral("ZU07 12"));
    EXPECT_TRUE(store::IsUrlKey(u"ZU01 02"));
    EXPECT_FALSE(store::IsUrlKey(u"ZU01"));
    EXPECT_EQ(store::GroupPart(QStringLiteral("ZU01 02")), QStringLiteral("ZU01"));
    EXPECT_EQ(store::GroupPart(QStringLiteral("a b c")), QStringLiteral("a"));
    EXPECT_EQ(store::GroupPart(QStringLiteral("ZU01")), QStringLiteral("ZU01"));
}

// Only an exact "ZUdd" or "ZUdd dd" parses; a group key gives NoUrl as its URL number. Lower case,
// one digit, a doubled space, an underscore or a leading blank all give nullopt.
TEST(Keys, OnlyKeysOfTheProgramsOwnFormHaveNumbers) {
    struct Case {
        const char* key;
        std::optional<std::pair<int, int>> numbers;
    };
    const Case cases[] = {
        {"ZU07", std::pair(7, store::NoUrl)},
        {"ZU07 12", std::pair(7, 12)},
        {"ZU00 00", std::pair(0, 0)},
        {"ZU99 99", std::pair(99, 99)},
        {"zu07", std::nullopt},
        {"ZU7", std::nullopt},
        {"ZU07 1", std::nullopt},
        {"ZU07  12", std::nullopt},
        {"ZU07_12", std::nullopt},
        {" ZU07", std::nullopt},
        {"ZUab", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& each : cases) {
        const auto numbers = store::NumbersOfKey(QString::fromLatin1(each.key));
        // ASSERT ends the case when parsing disagrees, so the numbers are compared only when both
        // sides hold some.
        ASSERT_EQ(numbers.has_value(), each.numbers.has_value()) << each.key;
        if (numbers) {
            EXPECT_EQ(std::pair(numbers->group, numbers->url), *each.numbers) << each.key;
        }
    }
}

TEST(Keys, TheKeyOfEveryPairOfNumbersIsTheOneThatGroupAndUrlKeysMake) {
    // All (MaxNumber+1)² pairs are checked, zero included; ASSERT stops at the first bad pair
    // rather than reporting thousands.
    for (int group = 0; group <= store::MaxNumber; ++group) {
        const QString groupKey = store::GroupKeyPrefix + store::TwoDigit(group);
        ASSERT_EQ(store::KeyOfNumbers({group, store::NoUrl}), groupKey);
        ASSERT_EQ(store::GroupKey(group), groupKey);
        for (int url = 0; url <= store::MaxNumber; ++url) {
            // The expected key is built by hand, so it does not rely on the functions under test.
            const QString urlKey = groupKey + u' ' + store::TwoDigit(url);
            ASSERT_EQ(store::KeyOfNumbers({group, url}), urlKey);
            ASSERT_EQ(store::UrlKey(groupKey, url), urlKey);
            const auto numbers = store::NumbersOfKey(urlKey);
            ASSERT_TRUE(numbers && numbers->group == group && numbers->url == url)
                << urlKey.toStdString();
        }
    }
    // Past the numbers that keys have, the last two digits stay, as before.
    EXPECT_EQ(store::GroupKey(107), QStringLiteral("ZU07"));
    // The URL number is cut like the group number (112 gives "12"). UrlKey appends to whatever
    // group key it is given, even one not of the program's form, such as "OLD".
    EXPECT_EQ(store::UrlKey(QStringLiteral("ZU07"), 112), QStringLiteral("ZU07 12"));
    EXPECT_EQ(store::UrlKey(QStringLiteral("OLD"), 3), QStringLiteral("OLD 03"));
}

TEST(Keys, EntryLineSplitsIntoItsFirstTwoFields) {
    struct Case {
        const char* line;
        bool splits;
        const char* key;
        const char* text;
    };
    // The key is what comes before the first separator. The text runs to the next separator or to
    // the line's end, so "ZU01\*\a\*\b" gives "a". A line without the whole three-character
    // separator gives nullopt.
    const Case cases[] = {
        {"ZU01\\*\\News", true, "ZU01", "News"},
        {"ZU01 01\\*\\Site http://a", true, "ZU01 01", "Site http://a"},
        {"ZU01\\*\\", true, "ZU01", ""},
        {"\\*\\x", true, "", "x"},
        {"ZU01\\*\\a\\*\\b", true, "ZU01", "a"},
        {"ZU01 News", false, "", ""},
        {"ZU01\\*News", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        const auto fields = store::FindEntryFields(line);
        ASSERT_EQ(fields.has_value(), c.splits) << c.line;
        if (fields) {
            EXPECT_EQ(line.first(fields->keyLength), QLatin1String(c.key)) << c.line;
            EXPECT_EQ(fields->text, QLatin1String(c.text)) << c.line;
        }
    }
}

// The separator is found where a search for the whole of it finds it, also among backslashes
// that begin no separator and where two separators overlap.
TEST(Keys, SeparatorIsFoundWhereAWholeSearchFindsIt) {
    // The texts include backslashes that start no separator, and overlapping separators such as
    // "\*\*\", where the second one begins on the first one's last backslash.
    const char* const texts[] = {
        "",         "\\\\",         "\\*",        "\\*\\",      "a\\*\\b\\*\\c", "\\\\*\\x",
        "\\*\\*\\", "\\x\\*x\\*\\", "http://a/b", "a\\b\\c\\*", "\\*\\\\*\\",    "ab\\*\\\\\\*",
    };
    for (const char* text : texts) {
        const QString string = QString::fromLatin1(text);
        // The start runs up to and including the string's size, so a search from the very end must
        // also agree.
        for (qsizetype from = 0; from <= string.size(); ++from)
            EXPECT_EQ(store::IndexOfSeparator(string, from),
                      string.indexOf(store::EntrySeparator, from))
                << text << " from " << from;
    }
}

} // namespace

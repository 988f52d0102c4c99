// List files that the program never writes: random bytes, control characters, huge lines, more
// groups and URLs than the keys have room for, keys of other forms. Each loads without a crash
// into a tree that keeps the invariants, as the reading rules say.
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/TreeInvariants.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>

namespace {

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;
using store::BookmarkTree;
using support::KeyedTexts;
using support::Scrambled;

constexpr qsizetype OneMegabyte = 1024 * 1024;
// Just below the largest list file that the program reads.
constexpr qsizetype SevenMegabytes = 7 * OneMegabyte;
// Far above what a load takes even under the sanitizers, so that only a load that has gone
// quadratic or hangs fails.
constexpr qint64 LoadLimitMs = 60'000;

QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

class BadListFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Loads the file of these (unscrambled) bytes into `tree`, checks the invariants and returns
    // how long the load took.
    qint64 Load(const QByteArray& plain, BookmarkTree& tree,
                store::ListFileLoad expected = store::ListFileLoad::FromFile) {
        support::WriteBytes(path, Scrambled(plain));
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(store::LoadListFile(tree, path), expected);
        const qint64 elapsed = timer.elapsed();
        EXPECT_EQ(support::BrokenInvariant(tree), u""_s);
        return elapsed;
    }

    // The tree after a save and a load of what was saved.
    void SaveAndReload(const BookmarkTree& tree, BookmarkTree& reread) {
        ASSERT_TRUE(store::WriteListFile(path, tree));
        ASSERT_EQ(store::LoadListFile(reread, path), store::ListFileLoad::FromFile);
        EXPECT_EQ(support::BrokenInvariant(reread), u""_s);
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(store::ListFileName);
};

// Random bytes hold an entry separator about once in 16 MB: a quarter megabyte of them is no list.
// It loads nothing, and the program never writes over it.
TEST_F(BadListFile, AQuarterMegabyteOfRandomBytesIsNoList) {
    std::mt19937 random(20240607);
    QByteArray plain(256 * 1024, Qt::Uninitialized);
    std::generate(plain.begin(), plain.end(), [&] { return static_cast<char>(random()); });
    ASSERT_FALSE(plain.contains("\\*\\"));
    BookmarkTree tree;

    const qint64 elapsed = Load(plain, tree, store::ListFileLoad::NotAList);

    RecordProperty("load_ms", static_cast<int>(elapsed));
    EXPECT_LT(elapsed, LoadLimitMs);
    EXPECT_EQ(tree.Count(), 0);
}

// The nodes without the spaces at the ends of their texts: a text that a second separator cut
// may end in spaces, which the next load trims.
KeyedTexts WithoutEndSpaces(KeyedTexts nodes) {
    for (auto& [key, text] : nodes) {
        while (text.endsWith(u' '))
            text.chop(1);
    }
    return nodes;
}

// Random entry lines: keys of the program's forms and of others, texts of any bytes but CR LF,
// so that every line is read and 7 MB of them are sorted. The keys of other forms begin with
// "ZZ" and sort after the program's own, so that the groups placed, those of "ZU00", have URLs.
QByteArray RandomEntryLines(std::mt19937& random, qsizetype size) {
    const auto number = [&](int below) { return static_cast<int>(random() % below); };
    const auto anyBytes = [&](int length) {
        QByteArray bytes(length, Qt::Uninitialized);
        std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
        // A CR LF would end the line; a lone CR or LF stays inside it.
        return bytes.replace("\r\n", "\r.");
    };
    QByteArray plain;
    plain.reserve(size + 1024);
    while (plain.size() < size) {
        const QByteArray group = "ZU" + QByteArray::number(100 + number(100)).right(2);
        switch (number(3)) {
        case 0:
            plain += group;
            break;
        case 1:
            plain += group + ' ' + QByteArray::number(100 + number(100)).right(2);
            break;
        default:
            plain += "ZZ" + anyBytes(number(12));
            break;
        }
        plain += "\\*\\" + anyBytes(number(200)) + "\r\n";
    }
    return plain;
}

TEST_F(BadListFile, SevenMegabytesOfRandomEntryLinesLoadAndSaveBack) {
    std::mt19937 random(20240608);
    const QByteArray plain = RandomEntryLines(random, SevenMegabytes);
    BookmarkTree tree;

    const qint64 elapsed = Load(plain, tree);

    RecordProperty("load_ms", static_cast<int>(elapsed));
    EXPECT_LT(elapsed, LoadLimitMs);
    // Some 200 group lines of "ZU00" sort first, and each takes the first 99 of the 200 or so
    // URL lines of that key.
    EXPECT_EQ(tree.Count(), store::MaxNumber + store::MaxNumber * store::MaxNumber);
    BookmarkTree reread;
    SaveAndReload(tree, reread);
    EXPECT_EQ(support::NodesOf(reread), WithoutEndSpaces(support::NodesOf(tree)));
}

// A file many times a full list's size is no list of this program: it is not read at all, so
// that neither the memory nor the time of a start depends on it.
TEST_F(BadListFile, AFileBeyondTheListsSizeIsNotRead) {
    std::mt19937 random(20240609);
    const QByteArray plain = RandomEntryLines(random, store::MaxListFileBytes + 1);
    BookmarkTree tree;

    const qint64 elapsed = Load(plain, tree, store::ListFileLoad::Unreadable);

    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(tree.Count(), 0);
}

// Each group line takes a copy of the URL lines of its key. A file of thousands of group lines
// of one key and thousands of URL lines of it would make copies by the square of its size; only
// what the keys have room for is placed.
TEST_F(BadListFile, ThousandsOfGroupsOfOneKeyWithThousandsOfUrlsLoadQuickly) {
    QByteArray plain;
    for (int line = 1; line <= 5000; ++line) {
        const QByteArray number = QByteArray::number(line).rightJustified(4, '0');
        plain += "A\\*\\g" + number + "\r\nA 1\\*\\u" + number + " http://u/\r\n";
    }
    BookmarkTree tree;

    const qint64 elapsed = Load(plain, tree);

    RecordProperty("load_ms", static_cast<int>(elapsed));
    EXPECT_LT(elapsed, LoadLimitMs);
    KeyedTexts expected;
    for (int group = 1; group <= store::MaxNumber; ++group)
        expected.emplace_back(store::GroupKey(group), u"g%1"_s.arg(group, 4, 10, QChar(u'0')));
    for (int group = 1; group <= store::MaxNumber; ++group) {
        for (int url = 1; url <= store::MaxNumber; ++url) {
            expected.emplace_back(store::UrlKey(store::GroupKey(group), url),
                                  u"u%1 http://u/"_s.arg(url, 4, 10, QChar(u'0')));
        }
    }
    EXPECT_EQ(support::NodesOf(tree), expected);
}

struct BadListCase {
    const char* name;
    QByteArray plain;
    KeyedTexts expected;

    friend void PrintTo(const BadListCase& c, std::ostream* out) { *out << c.name; }
};

class BadListFileCases : public BadListFile, public testing::WithParamInterface<BadListCase> {};

TEST_P(BadListFileCases, LoadsWhatTheRulesGiveAndSavesItBack) {
    BookmarkTree tree;
    Load(GetParam().plain, tree);

    EXPECT_EQ(support::NodesOf(tree), GetParam().expected);
    BookmarkTree reread;
    SaveAndReload(tree, reread);
    EXPECT_EQ(support::NodesOf(reread), support::NodesOf(tree));
}

const QByteArray HugeText(OneMegabyte, 'x');

INSTANTIATE_TEST_SUITE_P(
    Store, BadListFileCases,
    testing::Values(
        // A text keeps no control character: NUL, and a CR or LF that does not end the line,
        // are dropped from the text that they stand in.
        BadListCase{"NulBytesLeaveTheTextsAndALineOfThemEndsTheInput",
                    Bytes("ZU01\\*\\A\0B\r\nZU01 01\\*\\x\0y http://\0\r\n\0\0\0\r\n"
                          "ZU02\\*\\Never read\r\n"sv),
                    {{u"ZU01"_s, u"AB"_s}, {u"ZU01 01"_s, u"xy http://"_s}}},
        BadListCase{"ALoneCrOrLfEndsNoLineAndLeavesTheText",
                    "ZU01\\*\\A\rB\nC\r\nZU01 01\\*\\a\rb http://x/\n\r\n"
                    "ZU02\\*\\lone LF\nZU02 01\\*\\y http://y/\r\n",
                    {{u"ZU01"_s, u"ABC"_s},
                     {u"ZU02"_s, u"lone LFZU02 01"_s},
                     {u"ZU01 01"_s, u"ab http://x/"_s}}},
        BadListCase{"LinesOfOneMegabyteAreKeptWhole",
                    "ZU01\\*\\" + HugeText + "\r\nZU01 01\\*\\big http://" + HugeText + "\r\n",
                    {{u"ZU01"_s, QString::fromLatin1(HugeText)},
                     {u"ZU01 01"_s, u"big http://"_s + QString::fromLatin1(HugeText)}}},
        BadListCase{"ALineOfOneMegabyteWithoutASeparatorEndsTheInput",
                    "ZU01\\*\\A\r\n" + HugeText + "\r\nZU02\\*\\B\r\n",
                    {{u"ZU01"_s, u"A"_s}}},
        // The first field is the key, whatever its form: an empty key makes a group; a key that
        // ends in a space or holds two makes a URL of the group that the text before its first
        // space names; a tab is no space. No group is named "Tab", so "Tab x" is dropped.
        BadListCase{"KeysOfOtherForms",
                    "Home  x\\*\\h http://h/\r\nTab\tkey\\*\\T\r\nHome \\*\\e http://e/\r\n"
                    "Home\\*\\H\r\n\\*\\Empty key\r\nTab x\\*\\t http://t/\r\n",
                    {{u"ZU01"_s, u"Empty key"_s},
                     {u"ZU02"_s, u"H"_s},
                     {u"ZU03"_s, u"T"_s},
                     {u"ZU02 01"_s, u"h http://h/"_s},
                     {u"ZU02 02"_s, u"e http://e/"_s}}}),
    [](const testing::TestParamInfo<BadListCase>& param) { return std::string(param.param.name); });

// The keys have room for 99 groups and 99 URLs in a group; the lines that sort after those are
// left out.
TEST_F(BadListFile, OfOneHundredFiftyGroupsAndOneHundredFiftyUrlsTheFirst99Stay) {
    const auto number = [](int value) { return QByteArray::number(value).rightJustified(3, '0'); };
    QByteArray plain;
    for (int line = 150; line >= 1; --line) {
        plain += "G" + number(line) + "\\*\\Group" + number(line) + "\r\n";
        plain += "G001 " + number(line) + "\\*\\u" + number(line) + " http://u/\r\n";
    }
    BookmarkTree tree;

    Load(plain, tree);

    KeyedTexts expected;
    for (int group = 1; group <= store::MaxNumber; ++group)
        expected.emplace_back(store::GroupKey(group), u"Group"_s + QLatin1String(number(group)));
    for (int url = 1; url <= store::MaxNumber; ++url) {
        expected.emplace_back(store::UrlKey(u"ZU01"_s, url),
                              u"u"_s + QLatin1String(number(url)) + u" http://u/"_s);
    }
    EXPECT_EQ(support::NodesOf(tree), expected);
}

} // namespace

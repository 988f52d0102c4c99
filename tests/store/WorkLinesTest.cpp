/*
 * Checks that store::SortWorkLines leaves work lines in the order that a stable sort by the
 * work-list collator would give. It tests two kinds of input: lists built from the program's own
 * group and URL keys, and hand-made lines that differ in case or spacing or repeat a key. Each
 * test turns text lines into work lines, sorts them, reads their text back and compares it with
 * CollationOrder of the same input.
 */
#include "store/WorkLines.h"
#include "store/Keys.h"
#include "support/Printing.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

QStringList LinesOf(const std::vector<store::WorkLine>& lines) {
    QStringList result;
    for (const store::WorkLine& line : lines)
        result.append(line.line);
    return result;
}

// Dereferences ToWorkLine's result without a check, so every line given here is expected to
// convert.
std::vector<store::WorkLine> WorkLinesOf(const QStringList& lines) {
    std::vector<store::WorkLine> result;
    for (const QString& line : lines)
        result.push_back(*store::ToWorkLine(line));
    return result;
}

// The expected order. stable_sort keeps lines that the collator calls equal in their input order,
// and the second test demands the same of SortWorkLines.
QStringList CollationOrder(QStringList lines) {
    const QCollator& collator = store::WorkListCollator();
    std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return lines;
}

// Lists that the program writes itself are sorted by their keys' numbers; the result must be
// the collation's order all the same.
TEST(SortWorkLines, ListsOfTheProgramsOwnKeysComeOutInCollationOrder) {
    // A fixed seed makes the entry texts and the shuffle the same on every run.
    std::mt19937 random(7);
    for (const bool urls : {false, true}) {
        QStringList lines;
        for (int group = 0; group < 100; group += 3) {
            // With URLs, each of the 34 groups (0, 3, …, 99) gets URL numbers 1, 8, …, 99, fifteen
            // of them. Without URLs, each group gets one line with the group key alone.
            for (int url = 1; url <= (urls ? 99 : 1); url += 7) {
                const QString key =
                    urls ? store::UrlKey(store::GroupKey(group), url) : store::GroupKey(group);
                lines.append(store::EntryLine(key, QStringLiteral("Zz%1 aA").arg(random() % 1000)));
            }
        }
        // The shuffle gives the sort an unordered input, so its numeric shortcut has real work to
        // do.
        std::shuffle(lines.begin(), lines.end(), random);
        std::vector<store::WorkLine> work = WorkLinesOf(lines);

        store::SortWorkLines(work);

        EXPECT_EQ(LinesOf(work), CollationOrder(lines));
    }
}

TEST(SortWorkLines, AnyOtherListGetsTheCollationWithEqualLinesInTheirOrder) {
    // The cases cover keys out of order, keys that differ only in case, a key with and without a
    // second number beside a plain letter key, and one key given twice.
    const QStringList cases[] = {
        {QStringLiteral("ZU02\\*\\b"), QStringLiteral("ZU02\\*\\a"), QStringLiteral("ZU01\\*\\c")},
        {QStringLiteral("zu02\\*\\b"), QStringLiteral("ZU01\\*\\a")},
        {QStringLiteral("ZU01\\*\\x"), QStringLiteral("ZU01 01\\*\\y"), QStringLiteral("A\\*\\z")},
        {QStringLiteral("b\\*\\1"), QStringLiteral("B\\*\\1"), QStringLiteral("a\\*\\2")},
        // A key twice among a few keys far apart.
        {QStringLiteral("ZU99 99\\*\\b"), QStringLiteral("ZU01 01\\*\\c"),
         QStringLiteral("ZU99 99\\*\\a")},
    };
    for (const QStringList& lines : cases) {
        std::vector<store::WorkLine> work = WorkLinesOf(lines);

        store::SortWorkLines(work);

        // The joined input names the failing case.
        EXPECT_EQ(LinesOf(work), CollationOrder(lines)) << lines.join(u' ').toStdString();
    }
}

} // namespace

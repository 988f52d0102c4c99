/*
 * Checks MergeThreeWays, which takes a base list and two edited sides of it and returns the merged
 * content with a count of entries left out. Lists are written compactly and parsed by List, and
 * results are rendered back into the same form by Written, so a failure shows two readable lines.
 * Every case is merged with each side as ours in turn. Both results must equal the expected list,
 * so the merge must not depend on which side is which.
 */
#include "store/ThreeWayMerge.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace {

using store::ListContent;
using support::S;

// A list written out compactly: groups between "|", each its name, ":" and its URL texts
// between ",". "News: A a.example, B b.example | Tools:" is News with two URLs, then an empty
// Tools.
ListContent List(const char* text) {
    ListContent list;
    // Splitting on | drops empty parts, so List("") is an empty list with no groups.
    for (const QString& group : S(text).split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype colon = group.indexOf(u':');
        // The group name is everything before the first colon, trimmed.
        store::GroupContent content{group.left(colon).trimmed(), {}};
        for (const QString& url : group.mid(colon + 1).split(u',')) {
            // Blank pieces are skipped, so a group written with nothing after its colon, like
            // Tools:, has no URLs.
            if (!url.trimmed().isEmpty())
                content.urls.push_back(url.trimmed());
        }
        list.push_back(std::move(content));
    }
    return list;
}

std::string Written(const ListContent& list) {
    QStringList groups;
    for (const store::GroupContent& group : list) {
        QStringList urls(group.urls.begin(), group.urls.end());
        // An empty group is written as its name and a colon alone, the same form List reads, so a
        // list written by Written reads back through List as the same list.
        groups.append(group.name + u':' + (urls.isEmpty() ? QString() : u' ' + urls.join(u", ")));
    }
    return groups.join(u" | ").toStdString();
}

ListContent Joined(ListContent first, const ListContent& second) {
    // Appends the second list's groups after the first's; first is taken by value, so the caller's
    // list is left as it was.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Empty groups named G01, G02, ..., and then the list `rest`.
ListContent Groups(int count, const char* rest = "") {
    // Names are padded to two digits, G01 to G98 in the cases, and none of them clashes with the
    // names the cases add after them.
    ListContent list;
    for (int number = 1; number <= count; ++number)
        list.push_back({QStringLiteral("G%1").arg(number, 2, 10, QChar(u'0')), {}});
    return Joined(std::move(list), List(rest));
}

// One group, Full, holding `count` URLs and then `rest`.
ListContent FullGroup(int count, std::initializer_list<const char*> rest = {}) {
    store::GroupContent group{S("Full"), {}};
    // The generated URLs run u1 u1.example, u2 u2.example and so on, and the texts in rest come
    // after them.
    for (int number = 1; number <= count; ++number)
        group.urls.push_back(QStringLiteral("u%1 u%1.example").arg(number));
    for (const char* url : rest)
        group.urls.push_back(S(url));
    return {group};
}

// One merge case: the base, the two sides and the list the merge must give.
struct MergeCase {
    const char* name;
    ListContent base;
    ListContent ours;
    ListContent theirs;
    ListContent expected;
    // How many entries the merge must report as left out; 0 unless a case sets it.
    int leftOut = 0;

    friend void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }
};

class MergeCases : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeCases, GiveTheExpectedListWithEitherSideAsOurs) {
    const MergeCase& c = GetParam();

    const store::MergedList merged = store::MergeThreeWays(c.base, c.ours, c.theirs);
    // Ours and theirs swapped: neither the result nor the left-out count may change.
    const store::MergedList swapped = store::MergeThreeWays(c.base, c.theirs, c.ours);

    EXPECT_EQ(Written(merged.content), Written(c.expected));
    EXPECT_EQ(merged.leftOut, c.leftOut);
    EXPECT_EQ(Written(swapped.content), Written(c.expected));
    EXPECT_EQ(swapped.leftOut, c.leftOut);
}

// A side merged with itself, or with a side that changed nothing, is that side.
TEST_P(MergeCases, KeepTheOneSideWhereTheOtherIsTheSameOrTheBase) {
    const MergeCase& c = GetParam();
    for (const ListContent* side : {&c.ours, &c.theirs}) {
        // A side with more groups than MaxNumber is skipped, as the limit cases show the merge
        // leaving groups out of such a list, so it cannot come back whole.
        if (side->size() > static_cast<std::size_t>(store::MaxNumber))
            continue;
        // Only the content is compared here; the left-out count is not checked.
        EXPECT_EQ(Written(store::MergeThreeWays(c.base, *side, *side).content), Written(*side));
        EXPECT_EQ(Written(store::MergeThreeWays(c.base, c.base, *side).content), Written(*side));
        EXPECT_EQ(Written(store::MergeThreeWays(c.base, *side, c.base).content), Written(*side));
    }
}

// The base of most cases: group News with A and B, then Tools with T.
const char* const Base = "News: A a, B b | Tools: T t";

// In The100thGroupIsLeftOut, both sides add a 99th group to the 98 of the base. The group kept is
// Ours, whichever side it comes from, and Theirs with its two URLs makes 3 entries left out. In
// WhatTheBaseHadStaysBeforeAdditions, the 98 base groups all stay and A1 takes the one place left.
// That leaves A2 and Z out, which is 2.
INSTANTIATE_TEST_SUITE_P(
    Store, MergeCases,
    testing::Values(
        MergeCase{"AddsInDifferentPlacesAreAllKept", List(Base),
                  List("News: A a, X x, B b | Tools: T t"),
                  List("News: A a, B b | Tools: T t, Y y | Misc:"),
                  List("News: A a, X x, B b | Tools: T t, Y y | Misc:")},
        MergeCase{"RunsAddedAfterTheSameItemComeInTheOrderOfTheirFirstTexts", List(Base),
                  List("News: A a, Z z, Y y, B b | Tools: T t"),
                  List("News: A a, C c, B b | Tools: T t"),
                  List("News: A a, C c, Z z, Y y, B b | Tools: T t")},
        MergeCase{"RunsAfterTheSameItemComeInTheOrderOfTheirFirstTextsUnderANewOrder",
                  List("News: A a, B b, C c"), List("News: B b, A a, Z z, C c"),
                  List("News: A a, D d, B b, C c"), List("News: B b, A a, D d, Z z, C c")},
        MergeCase{"GroupsAddedFirstOnBothSides", List(Base),
                  List("Zoo: | News: A a, B b | Tools: T t"),
                  List("Arts: R r | News: A a, B b | Tools: T t"),
                  List("Arts: R r | Zoo: | News: A a, B b | Tools: T t")},
        MergeCase{"TheSameAdditionOnBothSidesIsMadeOnce", List(Base),
                  List("News: A a, X x, B b | Tools: T t | Misc: M m"),
                  List("News: A a, X x, B b | Tools: T t | Misc: N n"),
                  List("News: A a, X x, B b | Tools: T t | Misc: M m, N n")},
        MergeCase{"TheSameAdditionInTwoPlacesStandsInOneOfThem", List(Base),
                  List("News: X x, A a, B b | Tools: T t"),
                  List("News: A a, B b, X x | Tools: T t"),
                  List("News: A a, B b, X x | Tools: T t")},
        MergeCase{"DeletesOfBothSidesHold", List("News: A a, B b, C c | Tools: T t | Misc:"),
                  List("News: A a, C c | Tools: T t | Misc:"), List("News: A a, B b, C c | Misc:"),
                  List("News: A a, C c | Misc:")},
        MergeCase{"ARenamedUrlOutlivesItsDeletion", List(Base),
                  List("News: Home a, B b | Tools: T t"), List("News: B b | Tools: T t"),
                  List("News: Home a, B b | Tools: T t")},
        MergeCase{"ARenamedGroupOutlivesItsDeletion", List(Base),
                  List("Daily: A a, B b | Tools: T t"), List("Tools: T t"),
                  List("Daily: A a, B b | Tools: T t")},
        MergeCase{"AUrlMovedToAnotherGroupOutlivesItsDeletion", List(Base),
                  List("News: A a | Tools: T t, B b"), List("News: A a | Tools: T t"),
                  List("News: A a | Tools: T t, B b")},
        MergeCase{"AGroupGivenTheSameNewNameOnBothSidesIsOneGroup", List(Base),
                  List("Daily: A a, B b | Tools: T t"), List("Daily: X x | Tools: T t"),
                  List("Daily: X x | Tools: T t")},
        MergeCase{"TheSameEditOnBothSidesIsMadeOnce", List(Base),
                  List("Daily: Home a, B b | Tools: T t"), List("Daily: Home a, B b | Tools: T t"),
                  List("Daily: Home a, B b | Tools: T t")},
        MergeCase{"OneSidesNewOrderHoldsWithTheOthersAdditions",
                  List("News: A a, B b, C c | Tools: T t"),
                  List("Tools: T t | News: C c, A a, B b"),
                  List("News: A a, B b, X x, C c | Tools: T t | Misc:"),
                  List("Tools: T t | Misc: | News: C c, A a, B b, X x")},
        MergeCase{"OfTwoNewOrdersTheOneThatSortsFirstHolds", List("News: A a, B b, C c"),
                  List("News: B b, A a, C c"), List("News: A a, C c, B b"),
                  List("News: A a, C c, B b")},
        MergeCase{"ARenamedGroupTakesTheOtherSidesChangesInIt", List(Base),
                  List("Daily: A a, B b | Tools: T t"), List("News: A a, C c | Tools: T t"),
                  List("Daily: A a, C c | Tools: T t")},
        MergeCase{"AGroupThatKeptHalfItsUrlsWasRenamed", List(Base),
                  List("Daily: A a | Tools: T t"), List("News: A a, B b, C c | Tools: T t"),
                  List("Daily: A a, C c | Tools: T t")},
        MergeCase{"OfTwoNewNamesOfAGroupTheOneThatSortsFirstHolds", List(Base),
                  List("Morning: A a, B b, X x | Tools: T t"),
                  List("Daily: A a, B b, Y y | Tools: T t"),
                  List("Daily: A a, B b, X x, Y y | Tools: T t")},
        MergeCase{"AnEmptyGroupRenamedInItsPlaceTakesTheOtherSidesAdditions",
                  List("News: A a | Empty:"), List("News: A a | Blank:"),
                  List("News: A a | Empty: E e"), List("News: A a | Blank: E e")},
        MergeCase{"AGroupDeletedWhileTheOtherSideAddedToItStaysAsThatSideHasIt", List(Base),
                  List("News: A a, B b"), List("News: A a, B b | Tools: U u"),
                  List("News: A a, B b | Tools: U u")},
        MergeCase{"AGroupDeletedWhileTheOtherSideDeletedFromItIsGone", List(Base),
                  List("News: A a, B b"), List("News: A a, B b | Tools:"), List("News: A a, B b")},
        MergeCase{"TheNthOfRepeatedUrlsIsTheOthersNth", List("News: A a, A a, B b"),
                  List("News: A a, B b"), List("News: A a, A a, B b, A a"),
                  List("News: A a, B b, A a")},
        MergeCase{"TheNthOfRepeatedGroupsIsTheOthersNth", List("Misc: A a | Misc: B b"),
                  List("Misc: A a | Misc: B b, C c"), List("Misc: A a, D d | Misc: B b"),
                  List("Misc: A a, D d | Misc: B b, C c")},
        MergeCase{"WithoutABaseBothSidesAreJoined", List(""), List("News: A a | Tools: T t"),
                  List("News: B b, A a | Misc: M m"),
                  List("News: B b, A a | Misc: M m | Tools: T t")},
        MergeCase{"The100thGroupIsLeftOut", Groups(98), Groups(98, "Ours: O o"),
                  Groups(98, "Theirs: T t, U u"), Groups(98, "Ours: O o"), 3},
        MergeCase{"WhatTheBaseHadStaysBeforeAdditions", Groups(98),
                  Joined(List("A1: | A2:"), Groups(98)), Groups(98, "Z:"),
                  Joined(List("A1:"), Groups(98)), 2},
        MergeCase{"The100thUrlIsLeftOut", FullGroup(98), FullGroup(98, {"O o"}),
                  FullGroup(98, {"T t"}), FullGroup(98, {"O o"}), 1}),
    [](const testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });

} // namespace

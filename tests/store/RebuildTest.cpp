/*
 * Checks that RebuildTree turns entry lines into a tree, with the lines made by support::Line or
 * store::EntryLine. Groups go at the root and URL nodes go beneath them, all numbered afresh as
 * ZU01, ZU02 and ZU01 01, ZU01 02. It also checks that RenumberTree gives an existing tree the
 * layout that a rebuild from its own lines would give. Results are read back through
 * support::NodesOf as key and text pairs in collection order, which the expected lists show as
 * every group first and then every URL. Tree items are counted from 1, so loops run from 1 to
 * Count().
 */
#include "store/Rebuild.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using support::Line;
using support::S;

using store::BookmarkTree;
using support::KeyedTexts;

// One rebuild case: the input lines and the key and text pairs the tree must hold afterwards; the
// name also becomes the generated test's name.
struct RebuildCase {
    const char* name;
    QStringList lines;
    KeyedTexts expected;

    // Prints only the name, so a failing case is reported by its name and not as the raw bytes of
    // the struct.
    friend void PrintTo(const RebuildCase& c, std::ostream* out) { *out << c.name; }
};

class RebuildTreeCases : public testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildTreeCases, GivesTheExpectedNodesInCollectionOrder) {
    BookmarkTree tree;
    // A node left from before: no expected list contains OLD, so each case also shows that a
    // rebuild drops whatever the tree held.
    tree.AddRoot(S("OLD"), S("left over from before"));

    store::RebuildTree(tree, GetParam().lines);

    EXPECT_EQ(support::NodesOf(tree), GetParam().expected);
    // Every URL node hangs under the group that its key names.
    for (int index = 1; index <= tree.Count(); ++index) {
        const store::BookmarkNode& node = *tree.Item(index);
        // A URL key must hang under the root whose key is its group part, for example ZU01 02
        // under ZU01; any other node must be a root.
        if (store::IsUrlKey(node.Key())) {
            // ASSERT rather than EXPECT, because the line after it dereferences the parent.
            ASSERT_NE(node.Parent(), nullptr) << node.Key().toStdString();
            EXPECT_EQ(node.Parent()->Key(), store::GroupPart(node.Key()));
        } else {
            EXPECT_EQ(node.Parent(), nullptr);
        }
    }
}

// In GapsCloseAndAnOrphanIsDropped, ZU03 becomes ZU02 and takes t with it as ZU02 01, and ZU01 03
// becomes ZU01 02. ZU04 01 is dropped because no group has key ZU04. The other cases show three
// more rules. The first empty, blank or separator-less line ends the input. Keys sort without
// regard to case, and equal keys are ordered by the rest of the line. Trailing spaces and dropped
// characters go, while leading spaces stay.
INSTANTIATE_TEST_SUITE_P(
    Store, RebuildTreeCases,
    testing::Values(
        RebuildCase{"GapsCloseAndAnOrphanIsDropped",
                    {Line("ZU01", "News"), Line("ZU03", "Tools"), Line("ZU01 01", "a http://a"),
                     Line("ZU01 03", "c http://c"), Line("ZU03 01", "t http://t"),
                     Line("ZU04 01", "orphan http://o")},
                    {{S("ZU01"), S("News")},
                     {S("ZU02"), S("Tools")},
                     {S("ZU01 01"), S("a http://a")},
                     {S("ZU01 02"), S("c http://c")},
                     {S("ZU02 01"), S("t http://t")}}},
        RebuildCase{"NoLinesGiveAnEmptyTree", {}, {}},
        RebuildCase{"ALoneGroupBecomesZU01WhateverItsKey",
                    {Line("anything", "Solo")},
                    {{S("ZU01"), S("Solo")}}},
        RebuildCase{"LinesInAnyOrderAreSortedByKey",
                    {Line("ZU02", "B"), Line("ZU01", "A"), Line("ZU01 02", "second http://2"),
                     Line("ZU01 01", "first http://1")},
                    {{S("ZU01"), S("A")},
                     {S("ZU02"), S("B")},
                     {S("ZU01 01"), S("first http://1")},
                     {S("ZU01 02"), S("second http://2")}}},
        RebuildCase{"AnEmptyLineEndsTheInput",
                    {Line("ZU01", "A"), S(""), Line("ZU02", "B")},
                    {{S("ZU01"), S("A")}}},
        RebuildCase{"ALineOfSpacesEndsTheInput",
                    {Line("ZU01", "A"), S("   "), Line("ZU02", "B")},
                    {{S("ZU01"), S("A")}}},
        RebuildCase{"ALineWithoutTheSeparatorEndsTheInput",
                    {Line("ZU01", "A"), S("ZU02 B"), Line("ZU03", "C")},
                    {{S("ZU01"), S("A")}}},
        RebuildCase{"AGroupPartThatDiffersInCaseIsAnOrphan",
                    {Line("ZU01", "A"), Line("zu01 01", "x http://x")},
                    {{S("ZU01"), S("A")}}},
        RebuildCase{"TwoGroupsOfOneKeyEachGetTheKeysUrls",
                    {Line("ZU01", "A"), Line("ZU01", "B"), Line("ZU01 01", "x http://x")},
                    {{S("ZU01"), S("A")},
                     {S("ZU02"), S("B")},
                     {S("ZU01 01"), S("x http://x")},
                     {S("ZU02 01"), S("x http://x")}}},
        RebuildCase{"SpacesAtTheEndOfATextGoThoseAtItsStartStay",
                    {Line("ZU01", "  A  "), Line("ZU01 01", " x http://x  ")},
                    {{S("ZU01"), S("  A")}, {S("ZU01 01"), S(" x http://x")}}},
        // Spaces before the key belong to no key: the URLs find their group all the same.
        RebuildCase{
            "SpacesBeforeTheKeyAreNotPartOfIt",
            {Line("  ZU01", "News"), Line(" ZU01 01", "a http://a"), Line("ZU01 02", "b http://b")},
            {{S("ZU01"), S("News")},
             {S("ZU01 01"), S("a http://a")},
             {S("ZU01 02"), S("b http://b")}}},
        RebuildCase{"ATextIsCutAtASecondSeparator",
                    {Line("ZU01", "A\\*\\rest"), Line("ZU01 01", "x http://x\\*\\y")},
                    {{S("ZU01"), S("A")}, {S("ZU01 01"), S("x http://x")}}},
        RebuildCase{"ATextCutAtASecondSeparatorLosesItsEndSpaces",
                    {Line("ZU01", " A  \\*\\rest"), Line("ZU01 01", "x http://x \\*\\y")},
                    {{S("ZU01"), S(" A")}, {S("ZU01 01"), S("x http://x")}}},
        RebuildCase{"ATextWhoseEndIsDroppedLosesTheSpacesBeforeIt",
                    {Line("ZU01", " A \x01"), Line("ZU01 01", "x http://x \t\x7f")},
                    {{S("ZU01"), S(" A")}, {S("ZU01 01"), S("x http://x")}}},
        RebuildCase{"GroupsSortWithoutRegardToCase",
                    {Line("b", "Second"), Line("A", "First"), Line("C", "Third")},
                    {{S("ZU01"), S("First")}, {S("ZU02"), S("Second")}, {S("ZU03"), S("Third")}}},
        RebuildCase{
            "EqualKeysFollowTheRestOfTheLine",
            {Line("ZU01", "A"), Line("ZU01 01", "b http://b"), Line("ZU01 01", "a http://a")},
            {{S("ZU01"), S("A")},
             {S("ZU01 01"), S("a http://a")},
             {S("ZU01 02"), S("b http://b")}}},
        RebuildCase{"KeysOfOtherFormsStillGroupTheirUrls",
                    {Line("Work", "W"), Line("Home", "H"), Line("Work x", "w http://w"),
                     Line("Home y", "h http://h")},
                    {{S("ZU01"), S("H")},
                     {S("ZU02"), S("W")},
                     {S("ZU01 01"), S("h http://h")},
                     {S("ZU02 01"), S("w http://w")}}}),
    [](const testing::TestParamInfo<RebuildCase>& param) { return std::string(param.param.name); });

// Lines with one key whose texts differ only in case keep the order they came in. The group is
// item 1, so the two URLs are items 2 and 3, lowercase first as given.
TEST(RebuildTree, IdenticalLinesKeepTheOrderInWhichTheyCame) {
    BookmarkTree tree;
    store::RebuildTree(tree, {Line("ZU01", "A"), Line("ZU01 05", "same http://s"),
                              Line("ZU01 05", "Same http://s")});

    EXPECT_EQ(tree.Item(2)->Text(), S("same http://s"));
    EXPECT_EQ(tree.Item(3)->Text(), S("Same http://s"));
}

// The keys have room for 99 groups and 99 URLs in a group: the lines that sort after those are
// left out, and the load goes on.
TEST(RebuildTree, PastTheKeyLimitWhatCanBePlacedIsKept) {
    // Group keys are padded to three digits so G001 to G150 sort by number. The URL numbers are
    // not padded, so for the 150 URLs of G001 only how many are kept is checked, not which ones.
    QStringList lines;
    for (int group = 1; group <= 150; ++group)
        lines.append(store::EntryLine(QStringLiteral("G%1").arg(group, 3, 10, QChar(u'0')),
                                      QStringLiteral("Group%1").arg(group)));
    for (int url = 1; url <= 150; ++url)
        lines.append(store::EntryLine(QStringLiteral("G001 %1").arg(url),
                                      QStringLiteral("u%1 http://u").arg(url)));
    BookmarkTree tree;

    store::RebuildTree(tree, lines);

    // Groups come before URLs among the items, so item 99 is the last group kept, Group99, and
    // G100 to G150 are gone. 99 groups and 99 URLs give 198 nodes. As many distinct keys as nodes
    // means no key was given twice.
    ASSERT_EQ(tree.rowCount(), 99);
    QSet<QString> keys;
    for (const auto& [key, text] : support::NodesOf(tree))
        keys.insert(key);
    EXPECT_EQ(keys.size(), tree.Count());
    EXPECT_EQ(tree.Count(), 99 + 99);
    EXPECT_EQ(tree.Item(99)->Text(), QStringLiteral("Group99"));
}

TEST(RenumberTree, ClosesTheGapThatARemovedUrlLeft) {
    BookmarkTree tree;
    store::RebuildTree(tree, {Line("ZU01", "A"), Line("ZU01 01", "a http://a"),
                              Line("ZU01 02", "b http://b"), Line("ZU01 03", "c http://c")});
    // Items run ZU01, ZU01 01, ZU01 02, ZU01 03, so removing item 3 takes out b and leaves a gap
    // that renumbering closes by moving c to ZU01 02.
    tree.Remove(3);

    store::RenumberTree(tree);

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("A")},
                                                  {S("ZU01 01"), S("a http://a")},
                                                  {S("ZU01 02"), S("c http://c")}}));
}

TEST(RenumberTree, LeavesAnEmptyTreeEmptyAndAnOrderedTreeAsItIs) {
    BookmarkTree empty;
    store::RenumberTree(empty);
    EXPECT_EQ(empty.Count(), 0);

    BookmarkTree tree;
    const QStringList lines = {Line("ZU01", "A"), Line("ZU02", "B"), Line("ZU01 01", "a http://a"),
                               Line("ZU02 01", "b http://b")};
    store::RebuildTree(tree, lines);
    const KeyedTexts before = support::NodesOf(tree);

    // RebuildTree already leaves keys without gaps and in order, so renumbering its result must
    // change no key or text.
    store::RenumberTree(tree);

    EXPECT_EQ(support::NodesOf(tree), before);
}

// A node as a test adds it: a group at the root when `parent` is empty.
struct Added {
    const char* parent;
    QString key;
    const char* text;
};

struct RenumberCase {
    const char* name;
    std::vector<Added> nodes;

    friend void PrintTo(const RenumberCase& c, std::ostream* out) { *out << c.name; }
};

// One root group per number from first to last, keyed by GroupKey and all with the text G; with 0
// to 99 that is 100 groups, one more than the keys have room for.
std::vector<Added> ManyGroupsFrom(int first, int last) {
    std::vector<Added> nodes;
    for (int number = first; number <= last; ++number)
        nodes.push_back({"", store::GroupKey(number), "G"});
    return nodes;
}

// One root ZU01 holding a URL for each number from first to last, keyed by UrlKey; with 0 to 99
// that is 100 URLs.
std::vector<Added> GroupWithUrlsFrom(int first, int last) {
    std::vector<Added> nodes = {{"", S("ZU01"), "G"}};
    for (int number = first; number <= last; ++number)
        nodes.push_back({"ZU01", store::UrlKey(S("ZU01"), number), "u http://u"});
    return nodes;
}

// Pairs each item's key with its bookmark id in item order, so comparing two trees shows that each
// id stayed with its node through renumbering.
std::vector<std::pair<QString, store::BookmarkId>> KeysAndIdentities(const BookmarkTree& tree) {
    std::vector<std::pair<QString, store::BookmarkId>> nodes;
    for (int index = 1; index <= tree.Count(); ++index)
        nodes.emplace_back(tree.Item(index)->Key(), tree.Item(index)->Id());
    return nodes;
}

class RenumberTreeCases : public testing::TestWithParam<RenumberCase> {};

// A renumbering is a rebuild from the tree's own lines, each bookmark kept; the tree of keys of
// the program's own form is renumbered from their numbers without those lines, and must place
// every node just as they would.
TEST_P(RenumberTreeCases, PlacesEveryNodeAsARebuildFromTheTreesOwnLines) {
    BookmarkTree tree;
    for (const Added& node : GetParam().nodes) {
        const store::BookmarkNode* added =
            *node.parent == 0 ? tree.AddRoot(node.key, S(node.text))
                              : tree.AddChild(S(node.parent), node.key, S(node.text));
        // Stops the case at once if an add was refused, since the comparisons below would then be
        // made on a different tree.
        ASSERT_NE(added, nullptr) << node.key.toStdString();
    }
    BookmarkTree fromLines;
    // The reference tree: RebuildKeepingBookmarks asks, for each row from 0 to Count() - 1, for
    // the entry line and id of that node, hence the + 1 for the 1-based Item.
    store::RebuildKeepingBookmarks(fromLines, tree.Count(), [&](qsizetype row) {
        const store::BookmarkNode* node = tree.Item(static_cast<int>(row) + 1);
        return std::pair(store::EntryLine(node->Key(), node->Text()), node->Id());
    });

    // Renumbered only after the reference is built, because renumbering changes the keys the
    // reference lines are made from.
    store::RenumberTree(tree);

    EXPECT_EQ(support::NodesOf(tree), support::NodesOf(fromLines));
    EXPECT_EQ(KeysAndIdentities(tree), KeysAndIdentities(fromLines));
    // Parents must match as well: both nodes are roots, or both hang under groups with the same
    // key.
    for (int index = 1; index <= tree.Count(); ++index) {
        const store::BookmarkNode* parent = tree.Item(index)->Parent();
        const store::BookmarkNode* parentFromLines = fromLines.Item(index)->Parent();
        ASSERT_EQ(parent == nullptr, parentFromLines == nullptr) << index;
        if (parent != nullptr) {
            EXPECT_EQ(parent->Key(), parentFromLines->Key()) << index;
        }
    }
}

// In AUrlUnderAGroupOfAnotherNumberGoesToTheGroupOfItsKey, ZU02 01 is added under A. A rebuild
// from lines sees only the key, so after renumbering that URL must hang under B. In
// AUrlWhoseGroupIsMissingIsLeftOut, ZU04 01 has no group ZU04 and must vanish from both trees.
INSTANTIATE_TEST_SUITE_P(
    RenumberTree, RenumberTreeCases,
    testing::Values(RenumberCase{"GapsInGroupsAndUrls",
                                 {{"", S("ZU01"), "A"},
                                  {"", S("ZU03"), "C"},
                                  {"ZU01", S("ZU01 02"), "b http://b"},
                                  {"ZU01", S("ZU01 05"), "e http://e"},
                                  {"ZU03", S("ZU03 07"), "g http://g"}}},
                    RenumberCase{"AddedOutOfOrder",
                                 {{"", S("ZU05"), "E"},
                                  {"", S("ZU02"), "B"},
                                  {"ZU05", S("ZU05 09"), "z http://z"},
                                  {"ZU05", S("ZU05 01"), "a http://a"},
                                  {"ZU02", S("ZU02 03"), "c http://c"}}},
                    RenumberCase{"AUrlUnderAGroupOfAnotherNumberGoesToTheGroupOfItsKey",
                                 {{"", S("ZU01"), "A"},
                                  {"", S("ZU02"), "B"},
                                  {"ZU01", S("ZU02 01"), "b http://b"}}},
                    RenumberCase{"AUrlWhoseGroupIsMissingIsLeftOut",
                                 {{"", S("ZU01"), "A"}, {"ZU01", S("ZU04 01"), "x http://x"}}},
                    RenumberCase{"EndSpacesOfTextsGoLeadingSpacesStay",
                                 {{"", S("ZU01"), "  A  "},
                                  {"ZU01", S("ZU01 01"), " a http://a  "},
                                  {"ZU01", S("ZU01 02"), "   "}}},
                    RenumberCase{"GroupNumberZero",
                                 {{"", S("ZU00"), "Z"}, {"ZU00", S("ZU00 00"), "z http://z"}}},
                    RenumberCase{"AHundredthGroupIsLeftOut", ManyGroupsFrom(0, 99)},
                    RenumberCase{"AHundredthUrlIsLeftOut", GroupWithUrlsFrom(0, 99)},
                    RenumberCase{"KeysOfAnotherForm",
                                 {{"", S("OLD"), "O"},
                                  {"", S("ZU02"), "B"},
                                  {"OLD", S("OLD 7"), "o http://o"},
                                  {"ZU02", S("ZU02 04"), "b http://b"}}}));

TEST(RebuildTree, ShowsEveryGroupFolded) {
    BookmarkTree tree;
    store::RebuildTree(tree, {Line("ZU01", "A"), Line("ZU01 01", "a http://a")});
    // Unfolds group ZU01 first, so the check below shows that renumbering folds it again instead
    // of keeping the state.
    tree.SetExpanded(*tree.Item(1), true);

    store::RenumberTree(tree);

    EXPECT_FALSE(tree.Item(1)->Expanded());
}

} // namespace

/*
 * Moves the selected bookmark up or down with MoveUp and MoveDown, checked on small trees. A URL
 * swaps texts with its neighbour inside its group, and the selection follows its text; keys never
 * change, and a URL never crosses into another group. A group swaps its text and all its URLs with
 * the neighbouring group, and the URLs are re-keyed under their new group. The first group is then
 * expanded and the selection cleared. The returned optional holds the first group's first URL
 * text, or nothing when no URL bar text results. Both calls do nothing without a selection or at
 * an end.
 */
#include "editing/Moves.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/Rebuild.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace {

using support::S;

using store::BookmarkTree;
using support::KeyedTexts;

void Load(BookmarkTree& tree, const KeyedTexts& nodes) {
    QStringList lines;
    for (const auto& [key, text] : nodes)
        lines.append(store::EntryLine(key, text));
    // The lines go into the tree in the order given, so the keyed order is the file order.
    store::RebuildTree(tree, lines);
}

// A missing key throws, which fails the test. The reference lets a test compare its address with
// SelectedItem().
store::BookmarkNode& Node(const BookmarkTree& tree, const char* key) {
    for (int index = 1; index <= tree.Count(); ++index) {
        if (tree.Item(index)->Key() == S(key))
            return *tree.Item(index);
    }
    throw std::runtime_error(key);
}

// Two groups: the first with two URLs, the second with one whose name holds its group's key.
const KeyedTexts TwoGroups = {{S("ZU01"), S("News")},
                              {S("ZU02"), S("Tools")},
                              {S("ZU01 01"), S("a http://a")},
                              {S("ZU01 02"), S("b http://b")},
                              {S("ZU02 01"), S("ZU02site http://zu02/ZU01")}};

TEST(MoveUrl, ExchangesTextsWithTheNeighbourAndSelectsIt) {
    BookmarkTree tree;
    Load(tree, TwoGroups);
    tree.Select(Node(tree, "ZU01 02"));

    // A URL move returns no URL-bar text.
    EXPECT_EQ(editing::MoveUp(tree), std::nullopt);

    EXPECT_EQ(Node(tree, "ZU01 01").Text(), S("b http://b"));
    EXPECT_EQ(Node(tree, "ZU01 02").Text(), S("a http://a"));
    // The selection moves with the text, onto ZU01 01.
    EXPECT_EQ(tree.SelectedItem(), &Node(tree, "ZU01 01"));

    editing::MoveDown(tree);

    // Moving back down restores the original list and selects ZU01 02 again.
    EXPECT_EQ(support::NodesOf(tree), TwoGroups);
    EXPECT_EQ(tree.SelectedItem(), &Node(tree, "ZU01 02"));
}

TEST(MoveUrl, StopsAtTheEndsOfItsGroup) {
    // Each case gives a key and whether to move up; none of them may change anything.
    const std::pair<const char*, bool> cases[] = {
        {"ZU01 01", true},  // first: up does nothing
        {"ZU01 02", false}, // last of its group although ZU02 01 follows
        {"ZU02 01", false}, // last node of all
    };
    for (const auto& [key, up] : cases) {
        BookmarkTree tree;
        Load(tree, TwoGroups);
        tree.Select(Node(tree, key));

        // The return value is not needed here; only the tree and selection are compared.
        up ? editing::MoveUp(tree) : editing::MoveDown(tree);

        EXPECT_EQ(support::NodesOf(tree), TwoGroups) << key;
        EXPECT_EQ(tree.SelectedItem(), &Node(tree, key));
    }
}

TEST(MoveGroup, ExchangesTheGroupsWithTheirUrlsAndShowsTheNewFirstGroup) {
    BookmarkTree tree;
    Load(tree, TwoGroups);
    tree.Select(Node(tree, "ZU01"));

    const std::optional<QString> urlBar = editing::MoveDown(tree);

    // The URLs of Tools now sit under ZU01, and those of News are re-keyed ZU02 01 and ZU02 02.
    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("Tools")},
                                                  {S("ZU02"), S("News")},
                                                  {S("ZU01 01"), S("ZU02site http://zu02/ZU01")},
                                                  {S("ZU02 01"), S("a http://a")},
                                                  {S("ZU02 02"), S("b http://b")}}));
    // The returned text is the first URL of the new first group.
    EXPECT_EQ(urlBar, S("ZU02site http://zu02/ZU01"));
    EXPECT_TRUE(tree.Item(1)->Expanded());
    EXPECT_FALSE(tree.Item(2)->Expanded());
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    // The first child of the second group carries that group's key.
    EXPECT_EQ(tree.FirstChild(*tree.Item(2))->Key(), S("ZU02 01"));

    tree.Select(Node(tree, "ZU02"));
    editing::MoveUp(tree);
    EXPECT_EQ(support::NodesOf(tree), TwoGroups);
}

TEST(MoveGroup, TheFirstCantGoUpAndTheLastCantGoDown) {
    // The first group moved up and the last moved down must both leave everything unchanged.
    for (const auto& [key, up] : {std::pair{"ZU01", true}, std::pair{"ZU02", false}}) {
        BookmarkTree tree;
        Load(tree, TwoGroups);
        tree.Select(Node(tree, key));

        EXPECT_EQ(up ? editing::MoveUp(tree) : editing::MoveDown(tree), std::nullopt);

        EXPECT_EQ(support::NodesOf(tree), TwoGroups) << key;
    }
}

TEST(MoveGroup, OnlyTheNeighboursChangeAmongManyGroups) {
    BookmarkTree tree;
    Load(tree, {{S("ZU01"), S("A")},
                {S("ZU02"), S("B")},
                {S("ZU03"), S("C")},
                {S("ZU01 01"), S("a http://a")},
                {S("ZU03 01"), S("c http://c")}});
    tree.Select(Node(tree, "ZU03"));

    const std::optional<QString> urlBar = editing::MoveUp(tree);

    // ZU01 and its URL stay as they were. B and C swap places, and C's URL becomes ZU02 01.
    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("A")},
                                                  {S("ZU02"), S("C")},
                                                  {S("ZU03"), S("B")},
                                                  {S("ZU01 01"), S("a http://a")},
                                                  {S("ZU02 01"), S("c http://c")}}));
    // The first group did not change, yet its first URL is still returned.
    EXPECT_EQ(urlBar, S("a http://a"));
}

TEST(MoveGroup, TwoGroupsWithoutUrlsSwapAndTheUrlBarKeepsItsText) {
    BookmarkTree tree;
    Load(tree, {{S("ZU01"), S("A")}, {S("ZU02"), S("B")}});
    tree.Select(Node(tree, "ZU02"));

    // With no URL in the first group, nothing is returned, though the groups swap.
    EXPECT_EQ(editing::MoveUp(tree), std::nullopt);

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("B")}, {S("ZU02"), S("A")}}));
    // The first group is expanded even without URLs.
    EXPECT_TRUE(tree.Item(1)->Expanded());
}

// A group name with a space can only come from a file written elsewhere; the group must keep
// its URLs when it moves.
TEST(MoveGroup, AGroupWhoseNameHoldsASpaceMovesWithItsUrls) {
    BookmarkTree tree;
    Load(tree, {{S("ZU01"), S("My News")},
                {S("ZU02"), S("Tools")},
                {S("ZU01 01"), S("a http://a")},
                {S("ZU02 01"), S("t http://t")}});
    tree.Select(Node(tree, "ZU01"));

    editing::MoveDown(tree);

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("Tools")},
                                                  {S("ZU02"), S("My News")},
                                                  {S("ZU01 01"), S("t http://t")},
                                                  {S("ZU02 01"), S("a http://a")}}));
}

// A separator given in a text never reaches the tree, so a group move carries every text whole.
TEST(MoveGroup, TextsGivenWithSeparatorsMoveWithoutThem) {
    BookmarkTree tree;
    // The C++ literal "\\*\\" is the three characters backslash, asterisk, backslash.
    tree.AddRoot(S("ZU01"), S("One\\*\\x"));
    tree.AddRoot(S("ZU02"), S("Two"));
    tree.AddRoot(S("ZU03"), S("Three\\*\\y\\*\\z"));
    tree.AddChild(S("ZU01"), S("ZU01 01"), S("a http://a/\\*\\b"));
    tree.AddChild(S("ZU03"), S("ZU03 01"), S("\\*\\c http://c/"));
    tree.Select(Node(tree, "ZU02"));

    editing::MoveUp(tree);

    // The expected texts lack the separators everywhere, including in ZU03, which this move does
    // not touch.
    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("Two")},
                                                  {S("ZU02"), S("Onex")},
                                                  {S("ZU03"), S("Threeyz")},
                                                  {S("ZU02 01"), S("a http://a/b")},
                                                  {S("ZU03 01"), S("c http://c/")}}));
}

TEST(Move, WithNothingSelectedNothingHappens) {
    BookmarkTree tree;
    Load(tree, TwoGroups);

    // Both calls return nothing, and the tree stays as loaded.
    EXPECT_EQ(editing::MoveUp(tree), std::nullopt);
    EXPECT_EQ(editing::MoveDown(tree), std::nullopt);

    EXPECT_EQ(support::NodesOf(tree), TwoGroups);
}

} // namespace

/*
 * Tests BookmarkTree, an item model of group nodes at the root and URL nodes under them, each with
 * a string key such as "ZU01" or "ZU01 01". Item(n) numbers all nodes from 1 in the order added,
 * groups and URLs in one sequence, and removals close the gaps. The tests cover adding by key and
 * by group and URL numbers, refusing taken keys and missing parents, finding nodes by a lasting
 * Id, removal, sibling steps, selection and expansion, and rebuilds. Where a
 * QAbstractItemModelTester is attached, it fails the test on any inconsistent model signal.
 */
#include "store/BookmarkTree.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAbstractItemModelTester>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using support::S;

using store::BookmarkTree;
using support::KeyedTexts;

// Two groups, the first with two URLs, added in the order that a rebuild adds them.
void AddTwoGroups(BookmarkTree& tree) {
    // Added in this order, the nodes are Item 1 News, 2 Tools, 3 A, 4 B and 5 C, numbers that the
    // tests below rely on.
    tree.AddRoot(S("ZU01"), S("News"));
    tree.AddRoot(S("ZU02"), S("Tools"));
    tree.AddChild(S("ZU01"), S("ZU01 01"), S("A http://a"));
    tree.AddChild(S("ZU01"), S("ZU01 02"), S("B http://b"));
    tree.AddChild(S("ZU02"), S("ZU02 01"), S("C http://c"));
}

TEST(BookmarkTree, NodesStandInTheOrderAddedAndShowUnderTheirParents) {
    BookmarkTree tree;
    // The tester is attached before any node is added, so every insertion is checked as it
    // happens.
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddTwoGroups(tree);

    EXPECT_EQ(support::NodesOf(tree), (KeyedTexts{{S("ZU01"), S("News")},
                                                  {S("ZU02"), S("Tools")},
                                                  {S("ZU01 01"), S("A http://a")},
                                                  {S("ZU01 02"), S("B http://b")},
                                                  {S("ZU02 01"), S("C http://c")}}));
    ASSERT_EQ(tree.rowCount(), 2);
    const QModelIndex news = tree.index(0, 0);
    ASSERT_EQ(tree.rowCount(news), 2);
    EXPECT_EQ(tree.index(1, 0, news).data().toString(), S("B http://b"));
    // Item 4 is "ZU01 02": Index gives its number in the whole tree, not its row 1 under News.
    EXPECT_EQ(tree.Item(4)->Index(), 4);
    EXPECT_EQ(tree.Item(4)->Parent(), tree.Item(1));
    // Numbers start at 1, so 0 and Count() + 1 find no node.
    EXPECT_EQ(tree.Item(0), nullptr);
    EXPECT_EQ(tree.Item(6), nullptr);
}

TEST(BookmarkTree, AddingATakenKeyOrUnderAMissingParentFailsAndAddsNothing) {
    BookmarkTree tree;
    AddTwoGroups(tree);

    EXPECT_EQ(tree.AddRoot(S("ZU01"), S("Again")), nullptr);
    // Keys are unique across the tree, not per parent: "ZU01 01" is refused under ZU02 too.
    EXPECT_EQ(tree.AddChild(S("ZU02"), S("ZU01 01"), S("Again")), nullptr);
    EXPECT_EQ(tree.AddChild(S("ZU09"), S("ZU09 01"), S("Orphan")), nullptr);
    EXPECT_EQ(tree.Count(), 5);
}

TEST(BookmarkTree, NodesAddedByTheNumbersOfTheirKeysAreTheSameAsByTheKeys) {
    BookmarkTree byKeys;
    AddTwoGroups(byKeys);
    BookmarkTree byNumbers;
    QAbstractItemModelTester tester(&byNumbers,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Group 1 and URL 1, 2 give the keys "ZU01" and "ZU01 02", as the comparison below requires.
    byNumbers.AddGroup(1, S("News"));
    byNumbers.AddGroup(2, S("Tools"));
    byNumbers.AddUrl(1, 1, S("A http://a"));
    byNumbers.AddUrl(1, 2, S("B http://b"));
    byNumbers.AddUrl(2, 1, S("C http://c"));

    EXPECT_EQ(support::NodesOf(byNumbers), support::NodesOf(byKeys));
    EXPECT_EQ(byNumbers.Item(4)->Parent(), byNumbers.Item(1));
    // Either way of adding finds the other's keys taken, and a parent by its key.
    EXPECT_EQ(byNumbers.AddRoot(S("ZU02"), S("Again")), nullptr);
    EXPECT_EQ(byNumbers.AddUrl(1, 2, S("Again")), nullptr);
    EXPECT_EQ(byKeys.AddGroup(1, S("Again")), nullptr);
    EXPECT_EQ(byNumbers.AddUrl(9, 1, S("Orphan")), nullptr);
    EXPECT_EQ(byNumbers.AddGroup(100, S("Past the keys")), nullptr);
    EXPECT_NE(byNumbers.AddChild(S("ZU02"), S("ZU02 02"), S("D http://d")), nullptr);
    // Five nodes plus the one added by key make six: none of the refused calls added anything.
    EXPECT_EQ(byNumbers.Count(), 6);
}

TEST(BookmarkTree, KeysOfAnotherFormAreKeptAsTheyAre) {
    BookmarkTree tree;
    AddTwoGroups(tree);
    // Lower case, a single digit, a doubled space and the empty key are each taken as distinct
    // root keys, numbered 6 to 10 in this order.
    const QString keys[] = {S("OLD"), S("zu01"), S("ZU1"), S("ZU01  01"), S("")};
    for (const QString& key : keys)
        ASSERT_NE(tree.AddRoot(key, S("x")), nullptr) << key.toStdString();
    ASSERT_NE(tree.AddChild(S("OLD"), S("OLD 01"), S("y")), nullptr);

    EXPECT_EQ(tree.AddRoot(S("OLD"), S("Again")), nullptr);
    EXPECT_EQ(tree.AddRoot(S(""), S("Again")), nullptr);
    for (int index = 6; index <= 10; ++index)
        EXPECT_EQ(tree.Item(index)->Key(), keys[index - 6]);
    EXPECT_EQ(tree.Item(11)->Key(), S("OLD 01"));
    EXPECT_EQ(tree.Item(11)->Parent(), tree.Item(6));

    // Removing "OLD" takes its child "OLD 01" with it and frees the key for a new root.
    tree.Remove(6);
    EXPECT_NE(tree.AddRoot(S("OLD"), S("New")), nullptr);
}

// Many bookmarks come and go; each one that stays is found by its identity, through every
// exchange, and none that went.
TEST(BookmarkTree, EveryBookmarkThatStaysIsFoundByItsIdentity) {
    BookmarkTree tree;
    std::vector<store::BookmarkId> kept;
    std::vector<store::BookmarkId> gone;
    for (int group = 1; group <= 20; ++group)
        tree.AddGroup(group, S("g"));
    for (int group = 1; group <= 20; ++group) {
        for (int url = 1; url <= 30; ++url)
            tree.AddUrl(group, url, S("u"));
    }
    // Every third URL goes, and every fifth group with its URLs.
    for (int index = tree.Count(); index >= 1; --index) {
        // Walking down from Count() means a removal renumbers only nodes already visited, so index
        // keeps pointing at unvisited ones. Groups are Items 1 to 20 and URLs follow, so the
        // Parent check keeps groups out of this pass.
        const store::BookmarkNode& node = *tree.Item(index);
        if (node.Parent() != nullptr && index % 3 == 0)
            tree.Remove(index);
    }
    // Only URLs have gone so far, so Items 1 to 20 are still the groups. Going down from 20
    // removes groups 20, 15, 10 and 5 without moving the lower ones.
    for (int group = 20; group >= 1; group -= 5) {
        ASSERT_EQ(tree.Item(group)->Parent(), nullptr);
        tree.Remove(group);
    }
    for (int index = 1; index + 1 <= tree.Count(); index += 7)
        tree.ExchangeBookmarks(*tree.Item(index), *tree.Item(index + 1));

    for (int index = 1; index <= tree.Count(); ++index) {
        const store::BookmarkNode* node = tree.Item(index);
        // After the removals and exchanges, Find(Id) must still return the node now at this
        // number.
        ASSERT_EQ(tree.Find(node->Id()), node) << index;
        kept.push_back(node->Id());
    }
    // 20 groups and 600 URLs make 620 ids, and each of 1 to 620 not seen among the kept nodes
    // counts as gone.
    for (store::BookmarkId id = 1; id <= 20 * 31; ++id) {
        if (std::find(kept.begin(), kept.end(), id) == kept.end())
            gone.push_back(id);
    }
    ASSERT_FALSE(gone.empty());
    for (const store::BookmarkId id : gone)
        EXPECT_EQ(tree.Find(id), nullptr) << id;
}

TEST(BookmarkTree, RemovingAGroupTakesItsUrlsAndClosesTheGap) {
    BookmarkTree tree;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddTwoGroups(tree);

    // News goes with both its URLs, leaving Tools as Item 1 and its URL as Item 2.
    tree.Remove(1);

    EXPECT_EQ(support::NodesOf(tree),
              (KeyedTexts{{S("ZU02"), S("Tools")}, {S("ZU02 01"), S("C http://c")}}));
    EXPECT_EQ(tree.Item(2)->Index(), 2);
    // The keys of the removed nodes are free again.
    EXPECT_NE(tree.AddRoot(S("ZU01"), S("New")), nullptr);
}

TEST(BookmarkTree, RemovingAUrlKeepsItsSiblingsInOrder) {
    BookmarkTree tree;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddTwoGroups(tree);

    // Item 3 is A, so B becomes News's first child, with no previous sibling and at row 0.
    tree.Remove(3);

    const store::BookmarkNode& news = *tree.Item(1);
    ASSERT_EQ(news.Children().size(), 1U);
    EXPECT_EQ(tree.FirstChild(news)->Key(), S("ZU01 02"));
    EXPECT_EQ(tree.PreviousSibling(*tree.FirstChild(news)), nullptr);
    EXPECT_EQ(tree.index(0, 0, tree.IndexOf(news)).data().toString(), S("B http://b"));
}

TEST(BookmarkTree, SiblingsAndFirstChild) {
    BookmarkTree tree;
    AddTwoGroups(tree);
    const store::BookmarkNode& a = *tree.Item(3);
    const store::BookmarkNode& b = *tree.Item(4);

    EXPECT_EQ(tree.NextSibling(a), &b);
    EXPECT_EQ(tree.PreviousSibling(b), &a);
    EXPECT_EQ(tree.NextSibling(b), nullptr);
    // Groups are siblings of each other at the root, and a URL has no first child.
    EXPECT_EQ(tree.PreviousSibling(*tree.Item(1)), nullptr);
    EXPECT_EQ(tree.NextSibling(*tree.Item(1)), tree.Item(2));
    EXPECT_EQ(tree.FirstChild(*tree.Item(1)), &a);
    EXPECT_EQ(tree.FirstChild(a), nullptr);
}

TEST(BookmarkTree, SelectionAndExpansionLiveInTheStore) {
    BookmarkTree tree;
    AddTwoGroups(tree);
    QList<bool> expansions;
    QObject::connect(&tree, &BookmarkTree::ExpansionChanged,
                     [&](const QModelIndex&, bool expanded) { expansions.append(expanded); });

    EXPECT_EQ(tree.SelectedItem(), nullptr);
    tree.Select(*tree.Item(4));
    EXPECT_EQ(tree.SelectedItem(), tree.Item(4));
    tree.SetExpanded(*tree.Item(1), true);
    // The second, unchanged call emits no ExpansionChanged, so only one true is recorded.
    tree.SetExpanded(*tree.Item(1), true);
    EXPECT_TRUE(tree.Item(1)->Expanded());
    EXPECT_EQ(expansions, QList<bool>{true});

    // A removed node can't stay selected.
    tree.Remove(4);
    EXPECT_EQ(tree.SelectedItem(), nullptr);
}

TEST(BookmarkTree, ARebuildReachesViewsAsOneReset) {
    BookmarkTree tree;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddTwoGroups(tree);
    tree.Select(*tree.Item(1));
    int resets = 0;
    int inserts = 0;
    QObject::connect(&tree, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&tree, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });

    // Clearing and adding between BeginRebuild and EndRebuild reach views as a single modelReset
    // with no rowsInserted, and the selected node that the clear dropped is no longer selected.
    tree.BeginRebuild();
    tree.Clear();
    tree.AddRoot(S("ZU01"), S("Only"));
    tree.EndRebuild();

    EXPECT_EQ(resets, 1);
    EXPECT_EQ(inserts, 0);
    EXPECT_EQ(tree.rowCount(), 1);
    EXPECT_EQ(tree.SelectedItem(), nullptr);
}

} // namespace

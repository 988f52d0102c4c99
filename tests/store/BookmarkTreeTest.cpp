#include "store/BookmarkTree.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

using support::S;

using store::BookmarkTree;
using support::KeyedTexts;

// Two groups, the first with two URLs, added in the order that a rebuild adds them.
void AddTwoGroups(BookmarkTree& tree) {
    tree.AddRoot(S("ZU01"), S("News"));
    tree.AddRoot(S("ZU02"), S("Tools"));
    tree.AddChild(S("ZU01"), S("ZU01 01"), S("A http://a"));
    tree.AddChild(S("ZU01"), S("ZU01 02"), S("B http://b"));
    tree.AddChild(S("ZU02"), S("ZU02 01"), S("C http://c"));
}

TEST(BookmarkTree, NodesStandInTheOrderAddedAndShowUnderTheirParents) {
    BookmarkTree tree;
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
    EXPECT_EQ(tree.Item(4)->Index(), 4);
    EXPECT_EQ(tree.Item(4)->Parent(), tree.Item(1));
    EXPECT_EQ(tree.Item(0), nullptr);
    EXPECT_EQ(tree.Item(6), nullptr);
}

TEST(BookmarkTree, AddingATakenKeyOrUnderAMissingParentFailsAndAddsNothing) {
    BookmarkTree tree;
    AddTwoGroups(tree);

    EXPECT_EQ(tree.AddRoot(S("ZU01"), S("Again")), nullptr);
    EXPECT_EQ(tree.AddChild(S("ZU02"), S("ZU01 01"), S("Again")), nullptr);
    EXPECT_EQ(tree.AddChild(S("ZU09"), S("ZU09 01"), S("Orphan")), nullptr);
    EXPECT_EQ(tree.Count(), 5);
}

TEST(BookmarkTree, RemovingAGroupTakesItsUrlsAndClosesTheGap) {
    BookmarkTree tree;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddTwoGroups(tree);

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
